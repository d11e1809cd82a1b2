#!/usr/bin/env python3
"""The layer check on small temporary trees: a tree that keeps the order passes, and each kind of
fault (upward and sideways include, upward link, missing link, link group, unknown folder) fails
with its file and line."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")

# A tree in order: one header per folder, each including the folder below it.
GOOD = {
    "engine/base/Log.h": '#pragma once\n#include "BuildSettings.h"\n',
    "src/services/Util.h": '#pragma once\n#include "engine/base/Log.h"\n',
    "src/control/Logic.h": '#pragma once\n#include "services/Util.h"\n',
    "src/control/Logic.cpp": '#include "control/Logic.h"\n#include "Logic.h"\n#include "rapidjson/document.h"\n',
    "src/data/Account.h": '#pragma once\n#include "services/Util.h"\n',
    "src/widgets/Toast.h": '#pragma once\n#include "control/Logic.h"\n',
    "src/battle/Fight.h": '#pragma once\n#include "widgets/Toast.h"\n#include "data/Account.h"\n',
    "src/rules/Hall.h": '#pragma once\n#include "data/Account.h"\n#include "control/Logic.h"\n',
    "src/views/Screen.h": '#pragma once\n#include "widgets/Toast.h"\n',
    "src/startup/Splash.h": '#pragma once\n#include "control/Logic.h"\n',
    "src/app/Wiring.cpp": '#include "battle/Fight.h"\n#include "rules/Hall.h"\n#include "views/Screen.h"\n',
    "src/CMakeLists.txt": textwrap.dedent("""\
        target_link_libraries(varno_services PUBLIC varno_engine)
        target_link_libraries(varno_control PUBLIC varno_services)
        target_link_libraries(varno_data PUBLIC varno_services)
        target_link_libraries(varno_widgets PUBLIC varno_control)
        target_link_libraries(varno_battle PUBLIC varno_widgets varno_data)
        target_link_libraries(varno_rules PUBLIC varno_data varno_control)
        target_link_libraries(varno_views PUBLIC varno_widgets)
        target_link_libraries(varno_startup PUBLIC varno_control)
        target_link_libraries(varno_app PUBLIC
                              varno_views varno_startup varno_rules varno_battle)
        """),
}


class LayerCheck(unittest.TestCase):
    def run_check(self, changes):
        with tempfile.TemporaryDirectory(prefix="varno-layers") as root:
            for name, text in {**GOOD, **changes}.items():
                path = os.path.join(root, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(text)
            done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout

    def assert_fails(self, changes, *expected):
        code, out = self.run_check(changes)
        self.assertEqual(code, 1, out)
        for line in expected:
            self.assertIn(line, out)

    def test_a_tree_in_order_passes(self):
        code, out = self.run_check({})
        self.assertEqual(code, 0, out)
        self.assertIn("layer order: holds", out)

    def test_the_controller_including_the_rules_fails_upward(self):
        self.assert_fails({"src/control/Logic.cpp": '#include "control/Logic.h"\n\n#include "rules/Hall.h"\n'},
                          'src/control/Logic.cpp:3: includes "rules/Hall.h": rules is above control (upward)')

    def test_the_engine_including_the_game_fails(self):
        self.assert_fails({"engine/base/Log.h": '#pragma once\n#include "services/Util.h"\n'},
                          'engine/base/Log.h:2: includes "services/Util.h": services is above engine (upward)')

    def test_the_rules_including_the_battle_fails_sideways(self):
        self.assert_fails({"src/rules/Hall.h": '#pragma once\n#include "battle/Fight.h"\n'},
                          'src/rules/Hall.h:2: includes "battle/Fight.h": battle and rules share a layer (sideways)')

    def test_a_header_not_yet_written_still_names_its_layer(self):
        self.assert_fails({"src/data/Account.h": '#pragma once\n#include "views/Missing.h"\n'},
                          'src/data/Account.h:2: includes "views/Missing.h": views is above data (upward)')

    def test_a_library_linking_upward_fails(self):
        cmake = GOOD["src/CMakeLists.txt"].replace("varno_data PUBLIC varno_services",
                                                   "varno_data PUBLIC varno_services varno_rules")
        self.assert_fails({"src/CMakeLists.txt": cmake},
                          "src/CMakeLists.txt:3: varno_data links varno_rules, which is not below it")

    def test_a_library_missing_a_link_fails(self):
        cmake = GOOD["src/CMakeLists.txt"].replace("varno_views PUBLIC varno_widgets", "varno_views PUBLIC varno_control")
        self.assert_fails({"src/CMakeLists.txt": cmake},
                          "varno_views does not link varno_widgets, which src/views includes")

    def test_a_link_group_fails(self):
        cmake = GOOD["src/CMakeLists.txt"].replace(
            "varno_views varno_startup varno_rules varno_battle",
            '"$<LINK_GROUP:RESCAN,varno_views,varno_battle>" varno_startup varno_rules')
        self.assert_fails({"src/CMakeLists.txt": cmake}, "src/CMakeLists.txt:10: a link group")

    def test_a_folder_outside_the_table_fails(self):
        self.assert_fails({"src/misc/Thing.h": '#pragma once\n'},
                          "src/misc/Thing.h:1: folder src/misc is not in the layer table")


if __name__ == "__main__":
    unittest.main()
