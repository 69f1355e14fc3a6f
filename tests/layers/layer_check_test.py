"""The layers' check of every compile, on a small tree of its own: each way of spelling an include
that crosses the arrows fails the compile, naming the file, the header and what its layer may use.

usage: layer_check_test.py SOURCE_DIR CXX CMAKE
"""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR, CXX, CMAKE = sys.argv[1:4]

FILES = {
    "platform/base/plain.h": "#pragma once\ninline int Plain() { return 1; }\n",
    "platform/base/reaching.h": '#pragma once\n#include "platform/store/arena.h"\n',
    "platform/store/arena.h": "#pragma once\ninline int Arena() { return 2; }\n",
    "adapters/sim/clock.h": "#pragma once\ninline int Clock() { return 3; }\n",
    "adapters/extra/extra.h": "#pragma once\n",
}

RULES_MAY_USE = "rules may use rules, base, text"

# (source, its text, what the failure says; None: it compiles)
CASES = [
    ("probe/plain.cpp", '#include <string>\n#include "platform/base/plain.h"\n', None),
    ("probe/relative.cpp", '#include "../adapters/sim/clock.h"\n',
     f"probe/relative.cpp: adapters/sim/clock.h (sim; {RULES_MAY_USE})"),
    ("probe/macro.cpp", '#define HEADER "adapters/sim/clock.h"\n#include HEADER\n',
     f"probe/macro.cpp: adapters/sim/clock.h (sim; {RULES_MAY_USE})"),
    ("probe/angle.cpp", "#include <adapters/sim/clock.h>\n",
     f"probe/angle.cpp: adapters/sim/clock.h (sim; {RULES_MAY_USE})"),
    ("platform/base/dots.cpp", '#include "platform/base/../store/arena.h"\n',
     "platform/base/dots.cpp: platform/store/arena.h (store; base may use base)"),
    ("probe/spaces.cpp", '#  include   "adapters/sim/clock.h"\n',
     f"probe/spaces.cpp: adapters/sim/clock.h (sim; {RULES_MAY_USE})"),
    ("probe/link.cpp", '#include "probe/clock_link.h"\n',
     f"probe/link.cpp: adapters/sim/clock.h (sim; {RULES_MAY_USE})"),
    ("probe/new_folder.cpp", '#include "adapters/extra/extra.h"\n',
     "probe/new_folder.cpp: adapters/extra/extra.h (in a folder that no layer names)"),
    ("adapters/extra/extra.cpp", "int Extra() { return 4; }\n",
     "adapters/extra/extra.cpp lies in a folder that no layer names"),
    # A header's own include is told as its own, also where only a layer above includes it:
    # each layer's headers are compiled together in the build folder.
    ("BUILD/layers/base.cpp", '#include "platform/base/reaching.h"\n',
     "platform/base/reaching.h: platform/store/arena.h (store; base may use base), compiling"),
    ("tests/on_top.cpp", '#include "platform/base/reaching.h"\n#include "adapters/sim/clock.h"\n',
     None),
]


class LayerCheck(unittest.TestCase):
    def test_every_spelling_of_a_wrong_include_fails(self):
        with tempfile.TemporaryDirectory() as top:
            root = os.path.join(top, "src")
            build = os.path.join(root, "build")
            os.makedirs(build)
            for path, text in FILES.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            os.makedirs(os.path.join(root, "probe"), exist_ok=True)
            os.symlink("../adapters/sim/clock.h", os.path.join(root, "probe/clock_link.h"))
            for source, text, said in CASES:
                with self.subTest(source=source):
                    path = os.path.join(build, source[6:]) if source.startswith("BUILD/") \
                        else os.path.join(root, source)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w") as f:
                        f.write(text)
                    obj = os.path.join(build, os.path.basename(source) + ".o")
                    run = subprocess.run(
                        ["sh", os.path.join(SOURCE_DIR, "cmake/compile_checked"), CMAKE, root,
                         build, CXX, "-I", root, "-MD", "-MT", obj, "-MF", obj + ".d", "-o", obj,
                         "-c", path],
                        cwd=build, capture_output=True, text=True)
                    output = run.stdout + run.stderr
                    if said is None:
                        self.assertEqual(run.returncode, 0, output)
                        self.assertTrue(os.path.exists(obj))
                    else:
                        self.assertNotEqual(run.returncode, 0, output)
                        self.assertIn(said, output)
                        # No object is left, so the next build compiles the file again.
                        self.assertFalse(os.path.exists(obj), output)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
