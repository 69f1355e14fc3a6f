// Widget tests of the filter conversion and of the open and save dialogs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

#include "platform/qt/desktop.h"
#include "qt_test_support.h"
#include "tests/temp_dir.h"

namespace quilo::qt {
namespace {

using test::ModalAnswer;

TEST(NameFiltersTest, ConvertsLabelAndPatternPairs) {
  struct Case {
    std::string filter;
    QStringList expected;
  };
  const Case cases[] = {
      {"テキストファイル (*.txt)|*.txt|MPEG Layer-3 ﾌｧｲﾙ (*.mp3)|*.mp3||",
       {QStringLiteral("テキストファイル (*.txt)"), QStringLiteral("MPEG Layer-3 ﾌｧｲﾙ (*.mp3)")}},
      {"Lists|*.m3u;*.txt||", {QStringLiteral("Lists (*.m3u *.txt)")}},
      {"Audio (*.mp3;*.wav)|*.mp3;*.wav||", {QStringLiteral("Audio (*.mp3 *.wav)")}},
      {"Text (*.log)|*.txt||", {QStringLiteral("Text (*.log) (*.txt)")}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NameFilters(c.filter), c.expected) << c.filter;
}

TEST(FileDialogsTest, ASaveDialogCompletesTheTypedNameInTheFolderShown) {
  quilo::test::TempDir folder("リスト-");
  const std::string dir = folder.path().string();
  QtDesktop desktop;
  FileDialogRequest request;
  request.save = true;
  request.defaultExt = "*.txt";
  request.initialName = dir + "/NewList.txt";
  request.flags = OFN_OVERWRITEPROMPT;
  request.filter = "テキストファイル (*.txt)|*.txt|MPEG Layer-3 ﾌｧｲﾙ (*.mp3)|*.mp3||";

  ModalAnswer reply([&](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (!dialog) return false;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) return false;
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->nameFilters(), (QStringList{QStringLiteral("テキストファイル (*.txt)"),
                                                  QStringLiteral("MPEG Layer-3 ﾌｧｲﾙ (*.mp3)")}));
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("テキストファイル (*.txt)"));
    EXPECT_EQ(dialog->directory().absolutePath(), QFile::decodeName(dir.c_str()));
    EXPECT_EQ(name->text(), QStringLiteral("NewList.txt"));
    name->setText(QStringLiteral("曲の一覧"));
    static_cast<QDialog*>(dialog)->accept();
    return true;
  });
  const std::optional<ChosenFile> chosen = desktop.fileDialogs().Show(request);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->path, dir + "/曲の一覧.txt");
  EXPECT_EQ(chosen->name, "曲の一覧.txt");
}

TEST(FileDialogsTest, AnOpenDialogTakesANameThatDoesNotExistAndCancelGivesNothing) {
  quilo::test::TempDir folder;
  const std::string dir = folder.path().string();
  QtDesktop desktop;
  FileDialogRequest request;
  request.initialName = dir + "/";
  request.filter = "MPEG Layer-3 ﾌｧｲﾙ (*.mp3)|*.mp3||";
  {
    ModalAnswer reply([&](QWidget& modal) {
      auto* dialog = qobject_cast<QFileDialog*>(&modal);
      if (!dialog) return false;
      EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
      EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
          ->setText(QStringLiteral("missing.mp3"));
      static_cast<QDialog*>(dialog)->accept();
      return true;
    });
    const std::optional<ChosenFile> chosen = desktop.fileDialogs().Show(request);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, dir + "/missing.mp3");
  }
  ModalAnswer cancel([](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (dialog) dialog->reject();
    return dialog != nullptr;
  });
  EXPECT_FALSE(desktop.fileDialogs().Show(request));
}

}  // namespace
}  // namespace quilo::qt
