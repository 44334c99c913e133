#!/usr/bin/python3
"""Drops a file on an X window the way a file manager does, through the X drag-and-drop
protocol (XDND): enter, position, drop, then hand over the file's URI when the window
asks for it. xdotool cannot hold this conversation; Wine turns the drop into the
WM_DROPFILES message a Windows program gets when a file is dragged onto it.
Usage: xdnd_drop.py WINDOW X Y PATH  (X, Y: the drop point on the screen)"""
import sys
import time
import urllib.parse

from Xlib import X, display
from Xlib.protocol import event

XDND_VERSION = 5
TIMEOUT_SECONDS = 10


def main():
    target_id, x, y, path = int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    d = display.Display()
    atom = lambda name: d.intern_atom(name)
    target = d.create_resource_object("window", target_id)
    source = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    uri_list = atom("text/uri-list")
    selection = atom("XdndSelection")
    source.set_selection_owner(selection, X.CurrentTime)
    uri = ("file://" + urllib.parse.quote(path) + "\r\n").encode()

    def send(name, data):
        message = event.ClientMessage(window=target, client_type=atom(name), data=(32, data))
        target.send_event(message, event_mask=0)
        d.flush()

    def wait_for(name):
        deadline = time.time() + TIMEOUT_SECONDS
        while time.time() < deadline:
            while d.pending_events():
                e = d.next_event()
                if e.type == X.SelectionRequest:
                    answer(e)
                elif e.type == X.ClientMessage and e.client_type == atom(name):
                    return e
            time.sleep(0.01)
        sys.exit(f"xdnd_drop: no {name} from window {target_id:#x}")

    def answer(request):
        if request.target == uri_list:
            request.requestor.change_property(request.property, uri_list, 8, uri)
            prop = request.property
        else:
            prop = X.NONE
        notify = event.SelectionNotify(time=request.time, requestor=request.requestor,
                                       selection=request.selection, target=request.target,
                                       property=prop)
        request.requestor.send_event(notify)
        d.flush()

    send("XdndEnter", [source.id, XDND_VERSION << 24, uri_list, 0, 0])
    send("XdndPosition", [source.id, 0, (x << 16) | y, X.CurrentTime, atom("XdndActionCopy")])
    status = wait_for("XdndStatus")
    if not status.data[1][1] & 1:
        send("XdndLeave", [source.id, 0, 0, 0, 0])
        sys.exit("xdnd_drop: the window refused the file")
    send("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0])
    wait_for("XdndFinished")


if __name__ == "__main__":
    main()
