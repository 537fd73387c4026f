/* A file dragged from a file manager and let go over a window, as the drag-and-drop protocol of
 * X11 (XDND, version 5) carries it: the source enters the target window, moves to a point of the
 * screen, and drops there once the target accepts; the target then asks for the file list
 * (text/uri-list) and says when it is done.
 *
 *   drag_source WINDOW X Y FILE
 *
 * WINDOW is the target's top-level window, X and Y the point of the screen where the file is let
 * go. The source's own window is never mapped, so the window with the keyboard keeps it. Exit
 * status: 0 when the target accepted the drop and finished it, 1 when it refused or did not
 * answer within 10 s, 2 for a wrong call or no display. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Display *display;

static Atom atom(const char *name) { return XInternAtom(display, name, False); }

static void send_to(Window target, const char *type, long l0, long l1, long l2, long l3, long l4) {
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.display = display;
  e.xclient.window = target;
  e.xclient.message_type = atom(type);
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(display, target, False, NoEventMask, &e);
  XFlush(display);
}

/* Hands the file list to the target that asked for it. */
static void answer_request(const XSelectionRequestEvent *request, const char *uris) {
  XEvent reply;
  memset(&reply, 0, sizeof reply);
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request->requestor;
  reply.xselection.selection = request->selection;
  reply.xselection.target = request->target;
  reply.xselection.time = request->time;
  reply.xselection.property = None;
  if (request->target == atom("text/uri-list")) {
    XChangeProperty(display, request->requestor, request->property, request->target, 8,
                    PropModeReplace, (const unsigned char *)uris, (int)strlen(uris));
    reply.xselection.property = request->property;
  }
  XSendEvent(display, request->requestor, False, NoEventMask, &reply);
  XFlush(display);
}

int main(int argc, char **argv) {
  if (argc != 5)
    return 2;
  display = XOpenDisplay(NULL);
  if (!display)
    return 2;
  const Window target = (Window)strtoul(argv[1], NULL, 0);
  const long x = atol(argv[2]), y = atol(argv[3]);
  char uris[4200];
  if (snprintf(uris, sizeof uris, "file://%s\r\n", argv[4]) >= (int)sizeof uris)
    return 2;

  const Window source =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, atom("XdndSelection"), source, CurrentTime);
  send_to(target, "XdndEnter", (long)source, 5L << 24, (long)atom("text/uri-list"), 0, 0);
  send_to(target, "XdndPosition", (long)source, 0, (x << 16) | y, CurrentTime,
          (long)atom("XdndActionCopy"));

  int accepted = 0, dropped = 0, finished = 0;
  const time_t start = time(NULL);
  while (!finished && time(NULL) - start < 10) {
    while (!finished && XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == SelectionRequest) {
        answer_request(&e.xselectionrequest, uris);
      } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndStatus")) {
        if (dropped)
          continue;
        dropped = 1;
        accepted = (int)(e.xclient.data.l[1] & 1);
        if (accepted) {
          send_to(target, "XdndDrop", (long)source, 0, CurrentTime, 0, 0);
        } else {
          send_to(target, "XdndLeave", (long)source, 0, 0, 0, 0);
          finished = 1;
        }
      } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndFinished")) {
        finished = 1;
      }
    }
    const struct timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, NULL);
  }
  printf("drop %s\n", !dropped    ? "unanswered"
                      : !accepted ? "refused"
                      : finished  ? "finished"
                                  : "unfinished");
  return accepted && finished ? 0 : 1;
}
