#!/usr/bin/python3
"""A FUSE folder with the files of SRC, whose calls hang as the file MODE says:
ok | stat (getattr hangs) | read (every read hangs) | from:N (reads at or past byte N hang).
A hang lasts until the mode changes, 15 s at most; while one lasts, the file MODE.hung exists.
usage: hangfs.py SRC MODE MOUNTPOINT"""
import os
import sys
import time

import fuse
fuse.fuse_python_api = (0, 2)
SRC, MODE = sys.argv[1], sys.argv[2]
del sys.argv[1:3]

def mode():
    try:
        return open(MODE).read().strip()
    except OSError:
        return "ok"

def hang():
    start = time.time()
    m = mode()
    open(MODE + ".hung", "w").close()
    while mode() == m and time.time() - start < 15:
        time.sleep(0.05)
    try:
        os.remove(MODE + ".hung")
    except FileNotFoundError:  # another call's hang ended first
        pass

class HangFS(fuse.Fuse):
    def getattr(self, path):
        if path != "/" and mode() == "stat":
            hang()
        st = os.lstat(SRC + path)
        r = fuse.Stat()
        for k in ("st_mode", "st_ino", "st_dev", "st_nlink", "st_uid", "st_gid", "st_size",
                  "st_atime", "st_mtime", "st_ctime"):
            setattr(r, k, getattr(st, k))
        return r
    def readdir(self, path, offset):
        for name in [".", ".."] + os.listdir(SRC + path):
            yield fuse.Direntry(name)
    def open(self, path, flags):
        return 0
    def read(self, path, size, offset):
        m = mode()
        if m == "read" or (m.startswith("from:") and offset + size > int(m[5:])):
            hang()
        with open(SRC + path, "rb") as f:
            f.seek(offset)
            return f.read(size)

fs = HangFS()
fs.parse()
fs.multithreaded = True
fs.main()
