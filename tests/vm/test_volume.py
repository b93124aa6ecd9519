"""An independent firmware-image parser reads the board's volume cleanly and
finds the driver's file with its sections."""

import os
import shutil
import subprocess
import tempfile
import unittest

from vmtest import BOARD_FV, require

# The parser says this of any volume that is not a whole flash image.
NOT_A_FLASH_IMAGE = "not a single Volume Top File is found"


class BoardVolume(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require(BOARD_FV)
        cls.folder = tempfile.mkdtemp(prefix="foyer-fv-")
        image = os.path.join(cls.folder, "board.fv")
        shutil.copyfile(BOARD_FV, image)
        cls.extract = subprocess.run(["UEFIExtract", image, "report"],
                                 capture_output=True, text=True, timeout=120)
        with open(image + ".report.txt") as report:
            cls.report = [line.split("|") for line in report.read().splitlines()]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_parses_without_complaint(self):
        self.assertEqual(self.extract.returncode, 0, self.extract.stdout)
        complaints = [line for line in
                      (self.extract.stdout + self.extract.stderr).splitlines()
                      if line.strip() and NOT_A_FLASH_IMAGE not in line]
        self.assertEqual(complaints, [])
        self.assertTrue(any(row[0].strip() == "Volume" for row in self.report))

    def test_the_driver_file_holds_its_sections(self):
        files = [i for i, row in enumerate(self.report)
                 if row[0].strip() == "File" and row[-1].strip() == "Foyer"]
        self.assertEqual(len(files), 1, "one file named Foyer")
        self.assertEqual(self.report[files[0]][1].strip(), "DXE driver")
        sections = []
        for row in self.report[files[0] + 1:]:
            if row[0].strip() != "Section":
                break
            sections.append(row[1].strip())
        self.assertIn("PE32 image", sections)
        self.assertIn("UI", sections)
        self.assertTrue(any("freeform" in s.lower() for s in sections),
                        sections)
