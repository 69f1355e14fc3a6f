// The window's contract: its run, its end and the boxes over it, on the double and the adapter.
#pragma once

// Driver gives:
//   Window& window(); FileDialogs& fileDialogs(); Dialogs& dialogs(); bool Visible();
//   int Run(WindowHandler&, body): runs the window (initialisation, first show) and then body,
//     which ends the run; returns the run's result (EndDialog's, or the code given to PostQuit);
//   int ShowBox(style, inside, press): shows a box; while it is open, runs inside, then the user
//     presses the button of answer press, or Esc when there is none; returns the box's answer.
//   void PressKey(flags, key): the user presses a key (FCONTROL or 0, a virtual-key code) where
//     the keyboard is: in the window's list, or in a box open over it;
//   void WaitFor(condition): lets the window run until condition holds (or a bound passes);
//   kMinimisedHiddenTells: the show and size lines a minimised hidden window tells, in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ports/dialogs.h"
#include "platform/ports/file_dialogs.h"
#include "platform/ports/message_box.h"
#include "platform/ports/window.h"
#include "res/ids.h"
#include "res/menu.h"
#include "tests/recording_handler.h"

namespace quilo::test {

template <class Driver>
class WindowContract : public ::testing::Test {
 protected:
  int ShowBox(unsigned style, const std::function<void()>& inside = {},
              std::optional<int> press = std::nullopt) {
    return driver.ShowBox(style, inside, press);
  }

  Driver driver;
  RecordingHandler handler;
};

TYPED_TEST_SUITE_P(WindowContract);

TYPED_TEST_P(WindowContract, TheRunStartsWithInitialisationThenTheFirstShowAndEndsWithItsResult) {
  bool visible = false;
  const int result = this->driver.Run(this->handler, [&] {
    visible = this->driver.Visible();
    this->driver.window().EndDialog(7);
  });
  EXPECT_EQ(result, 7);
  ASSERT_GE(this->handler.log.size(), 2u);
  EXPECT_EQ(this->handler.log[0], "init");
  EXPECT_EQ(this->handler.log[1], "show 1");
  // Shown after the first show, though the handler did not show it; that show is told as well.
  EXPECT_TRUE(visible);
  EXPECT_EQ(this->handler.With("show"), (std::vector<std::string>{"show 1", "show 1"}));
}

TYPED_TEST_P(WindowContract, AWindowTheFirstShowHidStaysHidden) {
  this->handler.react = [this](const std::string& line) {
    if (line == "show 1") this->driver.window().ShowWindow(SW_HIDE);
  };
  bool visible = true;
  this->driver.Run(this->handler, [&] {
    visible = this->driver.Visible();
    this->driver.window().EndDialog(1);
  });
  EXPECT_FALSE(visible);
}

TYPED_TEST_P(WindowContract, EscAndTheButtonsAnswerABox) {
  struct Case {
    unsigned style;
    int escape;
  };
  this->driver.Run(this->handler, [this] {
    for (const Case c : {Case{MB_OK | MB_ICONERROR, IDOK}, Case{MB_YESNO | MB_ICONERROR, IDNO},
                         Case{MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL}}) {
      EXPECT_EQ(this->ShowBox(c.style), c.escape) << c.style;
    }
    EXPECT_EQ(this->ShowBox(MB_YESNOCANCEL, {}, IDNO), IDNO);
    EXPECT_EQ(this->ShowBox(MB_YESNO, {}, IDYES), IDYES);
    this->driver.window().EndDialog(0);
  });
}

// A command's key reaches the handler from the window, never from a box that a
// handler has open; other keys reach nothing.
TYPED_TEST_P(WindowContract, TheTablesKeysActInTheWindowButNotInABox) {
  const std::string open = "accelerator " + std::to_string(ID_LIST_OPEN);
  this->handler.react = [&](const std::string& line) {
    if (line != open) return;
    this->ShowBox(MB_OK, [this] { this->driver.PressKey(0, VK_DELETE); });
  };
  this->driver.Run(this->handler, [this] {
    this->driver.PressKey(FCONTROL, 'O');
    this->driver.PressKey(FCONTROL, 'Q');
    this->driver.PressKey(FCONTROL, 'T');
    this->driver.window().EndDialog(0);
  });
  EXPECT_EQ(this->handler.With("accelerator"),
            (std::vector<std::string>{open, "accelerator " + std::to_string(ID_STOP)}));
  EXPECT_TRUE(this->handler.With("command").empty());
}

TYPED_TEST_P(WindowContract, EndDialogInsideABoxEndsTheRunOnceTheBoxIsAnswered) {
  int answer = 0;
  const int result = this->driver.Run(this->handler, [&] {
    answer = this->ShowBox(
        MB_YESNO, [this] { this->driver.window().EndDialog(3); }, IDYES);
  });
  EXPECT_EQ(answer, IDYES);
  EXPECT_EQ(result, 3);
}

TYPED_TEST_P(WindowContract, ExitInsideABoxAnswersEveryOpenBoxWithItsEscapeAndDeliversNothingMore) {
  int outer = 0;
  int inner = 0;
  std::size_t linesAtQuit = 0;
  const int result = this->driver.Run(this->handler, [&] {
    outer = this->ShowBox(
        MB_YESNO,
        [&] {
          inner = this->ShowBox(
              MB_YESNOCANCEL,
              [&] {
                linesAtQuit = this->handler.log.size();
                this->driver.window().PostQuit(5);
              },
              IDYES);
        },
        IDYES);
    // Whatever the handler still asks for is over at once.
    EXPECT_EQ(this->ShowBox(MB_OK, {}, IDOK), IDOK);
    EXPECT_EQ(this->ShowBox(MB_YESNOCANCEL, {}, IDYES), IDCANCEL);
    EXPECT_FALSE(this->driver.fileDialogs().Show(FileDialogRequest{}));
    EXPECT_EQ(this->driver.dialogs().RunVersion(), IDCANCEL);
    this->driver.window().SendClose();
  });
  EXPECT_EQ(result, 5);
  EXPECT_EQ(inner, IDCANCEL);
  EXPECT_EQ(outer, IDNO);
  EXPECT_EQ(this->handler.log.size(), linesAtQuit);
}

// Minimising a hidden window shows it, minimised: the player hears of the show and of the
// minimised size, which hides it into the tray (the start-minimised timer). The two sides tell
// them in orders of their own, each pinned by its driver.
TYPED_TEST_P(WindowContract, MinimisingAHiddenWindowTellsItsShowAndItsMinimisedSize) {
  this->handler.react = [this](const std::string& line) {
    if (line == "show 1" && this->handler.With("show").size() == 1) {
      this->driver.window().ShowWindow(SW_HIDE);
    }
  };
  std::vector<std::string> told;
  bool visible = false;
  this->driver.Run(this->handler, [&] {
    const std::size_t before = this->handler.log.size();
    this->driver.window().ShowWindow(SW_MINIMIZE);
    this->driver.WaitFor([&] {
      const auto from = this->handler.log.begin() + static_cast<std::ptrdiff_t>(before);
      return std::count(from, this->handler.log.end(), "size 1 0 0") > 0 &&
             std::count(from, this->handler.log.end(), "show 1") > 0;
    });
    visible = this->driver.Visible();
    for (auto line = this->handler.log.begin() + static_cast<std::ptrdiff_t>(before);
         line != this->handler.log.end(); ++line) {
      if (line->starts_with("show") || line->starts_with("size")) told.push_back(*line);
    }
    this->driver.window().EndDialog(1);
  });
  EXPECT_TRUE(visible);
  EXPECT_EQ(told, this->driver.kMinimisedHiddenTells);
}

REGISTER_TYPED_TEST_SUITE_P(WindowContract,
                            TheRunStartsWithInitialisationThenTheFirstShowAndEndsWithItsResult,
                            AWindowTheFirstShowHidStaysHidden,
                            MinimisingAHiddenWindowTellsItsShowAndItsMinimisedSize,
                            EscAndTheButtonsAnswerABox, TheTablesKeysActInTheWindowButNotInABox,
                            EndDialogInsideABoxEndsTheRunOnceTheBoxIsAnswered,
                            ExitInsideABoxAnswersEveryOpenBoxWithItsEscapeAndDeliversNothingMore);

}  // namespace quilo::test
