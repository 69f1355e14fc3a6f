// Asks a window whether it answers, as a window manager does (_NET_WM_PING), one ping at a
// time, until a line arrives on standard input; then prints the longest wait for an answer.
//
//   quilo_ping_probe WINDOW_ID      (decimal or 0x hex)
//
// Prints "pings=N longest_ms=M": a ping still unanswered at the end counts with its age so far.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quilo_ping_probe WINDOW_ID\n");
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "quilo_ping_probe: no display\n");
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  // The answer goes to the root window, to whoever hears its structure (Qt's choice) or its
  // substructure.
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
  const xcb_atom_t ping = Atom(connection, "_NET_WM_PING");

  std::uint32_t serial = 0;
  int pings = 0;
  double longest = 0;
  Clock::time_point sent;
  bool waiting = false;
  Clock::time_point next = Clock::now();
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (!waiting && now >= next) {
      xcb_client_message_event_t event{};
      event.response_type = XCB_CLIENT_MESSAGE;
      event.format = 32;
      event.window = window;
      event.type = protocols;
      event.data.data32[0] = ping;
      event.data.data32[1] = ++serial;
      event.data.data32[2] = window;
      xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                     reinterpret_cast<const char*>(&event));
      xcb_flush(connection);
      sent = now;
      waiting = true;
      ++pings;
    }
    pollfd fds[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {0, POLLIN, 0}};
    ::poll(fds, 2, 5);
    if (fds[1].revents) break;
    while (xcb_generic_event_t* generic = xcb_poll_for_event(connection)) {
      if ((generic->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
        const auto* answer = reinterpret_cast<xcb_client_message_event_t*>(generic);
        if (waiting && answer->type == protocols && answer->data.data32[0] == ping &&
            answer->data.data32[1] == serial) {
          const Clock::time_point at = Clock::now();
          longest = std::max(longest, std::chrono::duration<double, std::milli>(at - sent).count());
          waiting = false;
          next = at + std::chrono::milliseconds(10);
        }
      }
      std::free(generic);
    }
    if (xcb_connection_has_error(connection)) break;
  }
  if (waiting) {
    longest =
        std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
  }
  std::printf("pings=%d longest_ms=%.1f\n", pings, longest);
  xcb_disconnect(connection);
  return 0;
}
