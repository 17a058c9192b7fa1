# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The release signed with a throwaway PKI made here (pki.py): this build's exe, uninstaller,
NSIS plug-ins, setup.exe and MSI signed by the build's own steps (sign.py, the installer
script, msi.cmake) with the key file, verified against the throwaway roots alone, their
signatures attached again to the unsigned files with the same bytes, setup.exe and the MSI
installed under Wine; the token; and each failure, on the signing step itself.

Leaves the signed exe and its signatures in --keep, from which test_source.py rebuilds the
exe out of the source archive with them attached."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here]
import pki as throwaway  # noqa: E402

ARGS = None
SIGN = None
TIMES = {}


def sign(path, name, env, out):
    started = time.monotonic()
    result = subprocess.run([sys.executable, SIGN, path, name, "--out", out], env=env,
                            capture_output=True, text=True)
    TIMES[name] = time.monotonic() - started
    return result


def unsigned_copy(source, target):
    """The file as the build made it before signing (a signed build's too)."""
    if subprocess.run(["osslsigncode", "extract-signature", "-in", source, "-out", target + ".sig"],
                      capture_output=True).returncode == 0:
        os.remove(target + ".sig")
        if os.path.exists(target):
            os.remove(target)   # osslsigncode writes no file that is there
        subprocess.run(["osslsigncode", "remove-signature", "-in", source, "-out", target],
                       check=True, capture_output=True)
    else:
        shutil.copyfile(source, target)


def sha256(path):
    import hashlib
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Signing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="ocean-gulfs-signing-")
        cls.addClassCleanup(cls.tmp.cleanup)
        top = cls.tmp.name
        home = os.path.join(top, "home")
        os.makedirs(home)
        cls.env = {k: v for k, v in os.environ.items()
                   if not k.startswith("OCEAN_GULFS_SIGN") and k != "SOFTHSM2_CONF"}
        cls.env.update(HOME=home, XDG_RUNTIME_DIR=home, XDG_CACHE_HOME=os.path.join(home, "cache"))
        cls.pki = throwaway.Pki(os.path.join(top, "pki")).start()
        cls.addClassCleanup(cls.pki.stop)
        cls.keyed = dict(cls.env, **cls.pki.settings())
        cls.unsigned = os.path.join(top, "unsigned")
        cls.signed = os.path.join(top, "signed")
        cls.sigs = os.path.join(top, "signatures")
        cls.stage = {}
        for kind in ("unsigned", "signed"):
            stage = os.path.join(top, kind, "stage")
            shutil.copytree(ARGS.stage, stage)
            unsigned_copy(os.path.join(ARGS.stage, "ocean-gulfs.exe"),
                          os.path.join(stage, "ocean-gulfs.exe"))
            unsigned_copy(ARGS.uninstaller, os.path.join(top, kind, "uninstall.exe"))
            os.makedirs(os.path.join(top, kind, "plugins"))
            for plugin in ("System.dll", "nsDialogs.dll"):
                unsigned_copy(os.path.join(ARGS.plugins, plugin),
                              os.path.join(top, kind, "plugins", plugin))
            cls.stage[kind] = stage
        # The build's steps, with the key file.
        s = cls.signed
        for path, name in [(os.path.join(s, "stage", "ocean-gulfs.exe"), "ocean-gulfs.exe"),
                           (os.path.join(s, "uninstall.exe"), "uninstall.exe"),
                           (os.path.join(s, "plugins", "System.dll"), "System.dll"),
                           (os.path.join(s, "plugins", "nsDialogs.dll"), "nsDialogs.dll")]:
            result = sign(path, name, cls.keyed, cls.sigs)
            assert result.returncode == 0, result.stderr
        cls.setup = cls.make_setup(s, cls.keyed, cls.sigs)
        cls.msi = cls.make_msi(s, cls.keyed, cls.sigs)
        os.makedirs(ARGS.keep, exist_ok=True)
        shutil.copyfile(os.path.join(s, "stage", "ocean-gulfs.exe"),
                        os.path.join(ARGS.keep, "ocean-gulfs.exe"))
        shutil.rmtree(os.path.join(ARGS.keep, "signatures"), ignore_errors=True)
        shutil.copytree(cls.sigs, os.path.join(ARGS.keep, "signatures"))

    @classmethod
    def make_setup(cls, folder, env, sigs):
        """setup.exe as the build's rule makes it, from FOLDER's files: its installer script
        pointed there (signing the uninstaller as makensis writes it), then signed."""
        with open(ARGS.nsi, encoding="utf-8") as f:
            script = f.read()
        setup = os.path.join(folder, os.path.basename(ARGS.setup))
        for old, new in [(f'OutFile "{ARGS.setup}"', f'OutFile "{setup}"'),
                         (f'"{ARGS.stage}/', f'"{folder}/stage/'),
                         (f'File "{ARGS.uninstaller}"', f'File "{folder}/uninstall.exe"'),
                         (f'"{ARGS.plugins}"', f'"{folder}/plugins"')]:
            assert old in script, old
            script = script.replace(old, new)
        nsi = os.path.join(folder, "installer.nsi")
        with open(nsi, "w", encoding="utf-8") as f:
            f.write(script)
        result = subprocess.run(["makensis", "-V2", "-INPUTCHARSET", "UTF8", nsi],
                                cwd=os.path.dirname(ARGS.nsi), capture_output=True, text=True,
                                env=dict(env, OCEAN_GULFS_SIGNATURES_OUT=sigs))
        print(result.stdout[-1500:] + result.stderr[-1500:], file=sys.stderr)
        if result.returncode == 0:
            result = sign(setup, os.path.basename(ARGS.setup), env, sigs)
        return setup if result.returncode == 0 else result

    @classmethod
    def make_msi(cls, folder, env, sigs):
        msi = os.path.join(folder, os.path.basename(ARGS.msi))
        tools = {name: shutil.which(tool) for name, tool in
                 (("WIXL", "wixl"), ("MSIBUILD", "msibuild"), ("MSIINFO", "msiinfo"))}
        result = subprocess.run(
            ["cmake", *(f"-D{k}={v}" for k, v in tools.items()), "-DPYTHON=/usr/bin/python3",
             f"-DWXS={folder}/stage/ocean-gulfs.wxs", f"-DSTAGE={folder}/stage", f"-DOUT={msi}",
             f"-DTEXTS={ARGS.msi_texts}", f"-DVERSION={ARGS.version}", "-P", ARGS.msi_script],
            env=env, capture_output=True, text=True)
        assert result.returncode == 0, result.stdout + result.stderr
        result = sign(msi, os.path.basename(ARGS.msi), env, sigs)
        assert result.returncode == 0, result.stderr
        return msi

    def signed_files(self):
        s = self.signed
        return {"ocean-gulfs.exe": os.path.join(s, "stage", "ocean-gulfs.exe"),
                "uninstall.exe": os.path.join(s, "uninstall.exe"),
                "System.dll": os.path.join(s, "plugins", "System.dll"),
                "nsDialogs.dll": os.path.join(s, "plugins", "nsDialogs.dll"),
                os.path.basename(ARGS.setup): self.setup, os.path.basename(ARGS.msi): self.msi}

    def test_every_file_verifies_against_the_throwaway_roots_alone(self):
        self.assertIsInstance(self.setup, str, getattr(self.setup, "stderr", ""))
        for name, path in self.signed_files().items():
            with self.subTest(name):
                result = self.pki.verify(path)
                self.assertEqual(result.returncode, 0, result.stdout[-1500:] + result.stderr)
                for line in (r"Signature verification: ok",
                             r"Timestamp Server Signature verification: ok",
                             r"Message digest algorithm\s+: SHA256"):
                    self.assertRegex(result.stdout, line)
                summary = [line.strip() for line in result.stdout.splitlines()
                           if re.match(r"\s*(Signer #0|Subject|Timestamp time|Signature "
                                       r"verification|Timestamp Server Signature)", line)]
                print(f"\n{name}: {'; '.join(summary[:6])}", file=sys.stderr)
                # Trusting another root, the same file fails: the roots decide.
                other = subprocess.run(["osslsigncode", "verify", "-in", path, "-CAfile",
                                        self.pki.tsa_root, "-TSA-CAfile", self.pki.tsa_root],
                                       capture_output=True, text=True)
                self.assertNotEqual(other.returncode, 0)
        # The uninstaller makensis wrote was signed as it was: its signature is published.
        self.assertTrue(os.path.isfile(os.path.join(self.sigs, "remove.exe.p7s")))
        print("signing times: " + ", ".join(f"{k} {v:.2f} s" for k, v in TIMES.items()),
              file=sys.stderr)

    def test_the_msi_holds_the_signed_exe(self):
        with tempfile.TemporaryDirectory(dir=self.tmp.name) as out:
            subprocess.run(["msiextract", "-C", out, self.msi], check=True, capture_output=True)
            found = [os.path.join(d, f) for d, _, files in os.walk(out) for f in files
                     if f == "ocean-gulfs.exe"]
            self.assertEqual(len(found), 1)
            self.assertEqual(sha256(found[0]), sha256(self.signed_files()["ocean-gulfs.exe"]))

    def test_the_signatures_attached_to_the_unsigned_files_give_the_same_bytes(self):
        attach = dict(self.env, OCEAN_GULFS_SIGNATURES=self.sigs)
        out = os.path.join(self.tmp.name, "attached-signatures")
        u = self.unsigned
        for path, name in [(os.path.join(u, "stage", "ocean-gulfs.exe"), "ocean-gulfs.exe"),
                           (os.path.join(u, "uninstall.exe"), "uninstall.exe"),
                           (os.path.join(u, "plugins", "System.dll"), "System.dll"),
                           (os.path.join(u, "plugins", "nsDialogs.dll"), "nsDialogs.dll")]:
            result = sign(path, name, attach, out)
            self.assertEqual(result.returncode, 0, result.stderr)
        setup = self.make_setup(u, attach, out)
        self.assertIsInstance(setup, str, getattr(setup, "stderr", ""))
        msi = self.make_msi(u, attach, out)
        signed = self.signed_files()
        again = {"ocean-gulfs.exe": os.path.join(u, "stage", "ocean-gulfs.exe"),
                 "uninstall.exe": os.path.join(u, "uninstall.exe"),
                 "System.dll": os.path.join(u, "plugins", "System.dll"),
                 "nsDialogs.dll": os.path.join(u, "plugins", "nsDialogs.dll"),
                 os.path.basename(ARGS.setup): setup, os.path.basename(ARGS.msi): msi}
        for name in signed:
            with self.subTest(name):
                self.assertEqual(sha256(again[name]), sha256(signed[name]))
                print(f"{name} attached again: {sha256(again[name])}", file=sys.stderr)
        # Attached to other bytes, a signature is refused and nothing is left.
        other = os.path.join(self.tmp.name, "other.exe")
        shutil.copyfile(os.path.join(u, "uninstall.exe"), other)
        result = sign(other, "System.dll", attach, out)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("OCEAN_GULFS_SIGNATURES", result.stderr)
        self.assertFalse(os.path.exists(other))

    def test_the_token_signs(self):
        path = os.path.join(self.tmp.name, "token.exe")
        unsigned_copy(ARGS.uninstaller, path)
        env = dict(self.env, **self.pki.settings(token=True))
        result = sign(path, "uninstall.exe (token)", env, os.path.join(self.tmp.name, "token"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.pki.verify(path).returncode, 0)

    def test_each_failure_names_its_setting_and_leaves_nothing(self):
        wrong = os.path.join(self.tmp.name, "wrong")
        with open(wrong, "w") as f:
            f.write("not it\n")
        dead = "http://127.0.0.1:9/"   # the discard port: nothing answers
        token = self.pki.settings(token=True)
        cases = [
            ("wrong password", dict(self.pki.settings(), OCEAN_GULFS_SIGN_PASSWORD_FILE=wrong),
             "OCEAN_GULFS_SIGN_PASSWORD_FILE"),
            ("wrong PIN", dict(token, OCEAN_GULFS_SIGN_PIN_FILE=wrong),
             "OCEAN_GULFS_SIGN_PIN_FILE"),
            ("no time-stamp server", self.pki.settings(url=dead), "OCEAN_GULFS_SIGN_TIMESTAMP_URL"),
            ("no time-stamp server, token", self.pki.settings(token=True, url=dead),
             "OCEAN_GULFS_SIGN_TIMESTAMP_URL"),
            ("expired", self.pki.settings("expired"), "expired"),
            ("expired, token", self.pki.settings("expired", token=True), "expired"),
            ("not for code signing", self.pki.settings("servers"), "not for code signing"),
            ("missing module", dict(token, OCEAN_GULFS_SIGN_PKCS11_MODULE="/nonexistent.so"),
             "OCEAN_GULFS_SIGN_PKCS11_MODULE"),
            ("no such key", dict(token, OCEAN_GULFS_SIGN_PKCS11_KEY=self.pki.key_uri.replace(
                "object=signer", "object=nobody")), "OCEAN_GULFS_SIGN_PKCS11_KEY"),
            ("missing key file",
             dict(self.pki.settings(), OCEAN_GULFS_SIGN_PKCS12="/nonexistent.p12"),
             "OCEAN_GULFS_SIGN_PKCS12"),
            ("no time-stamp URL", {k: v for k, v in self.pki.settings().items()
                                   if k != "OCEAN_GULFS_SIGN_TIMESTAMP_URL"},
             "OCEAN_GULFS_SIGN_TIMESTAMP_URL"),
        ]
        for label, settings, named in cases:
            with self.subTest(label):
                path = os.path.join(self.tmp.name, "failing.exe")
                unsigned_copy(ARGS.uninstaller, path)
                out = os.path.join(self.tmp.name, "failing-" + label.replace(" ", "-"))
                result = sign(path, "uninstall.exe", dict(self.env, **settings), out)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(named, result.stderr)
                self.assertFalse(os.path.exists(path), "the unsigned file was left behind")
                self.assertFalse(os.path.exists(os.path.join(out, "uninstall.exe.p7s")))
        # In makensis, the uninstaller's failing signature stops it: no setup.exe.
        folder = os.path.join(self.tmp.name, "failing-setup")
        shutil.copytree(self.unsigned, folder)
        bad = dict(self.env, **dict(self.pki.settings(), OCEAN_GULFS_SIGN_PASSWORD_FILE=wrong))
        result = self.make_setup(folder, bad, os.path.join(folder, "signatures"))
        self.assertNotIsInstance(result, str)
        self.assertIn("remove.exe: OCEAN_GULFS_SIGN_PASSWORD_FILE", result.stdout + result.stderr)
        self.assertFalse(os.path.exists(os.path.join(folder, os.path.basename(ARGS.setup))))

    def test_signed_setup_and_msi_install_under_wine(self):
        self.assertIsInstance(self.setup, str, getattr(self.setup, "stderr", ""))
        for script, case, extra in [
                ("test_installer.py",
                 "Installer.test_silent_install_start_and_synchronous_uninstall",
                 ["--setup", self.setup, "--zip", ARGS.zip, "--nsi", ARGS.nsi, "--msi", self.msi,
                  "--planted", ARGS.planted, "--planted-dll", ARGS.planted_dll,
                  "--signed-by", os.pathsep.join((self.pki.root, self.pki.tsa_root))]),
                ("test_msi.py", "Msi.test_install_start_click_and_remove",
                 ["--msi", self.msi, "--wxs", os.path.join(self.signed, "stage", "ocean-gulfs.wxs"),
                  "--script", ARGS.msi_script, "--texts", ARGS.msi_texts, "--setup", self.setup])]:
            with self.subTest(script):
                result = subprocess.run(
                    [sys.executable, "-W", "ignore::ResourceWarning", os.path.join(here, script),
                     *extra, "--facts", ARGS.facts, "--shots", os.path.join(ARGS.keep, "shots"),
                     case], env=self.env, capture_output=True, text=True)
                self.assertEqual(result.returncode, 0,
                                 result.stdout[-2000:] + result.stderr[-3000:])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("--sign", "--stage", "--uninstaller", "--plugins", "--nsi", "--setup", "--msi",
                 "--msi-script", "--msi-texts", "--zip", "--facts", "--planted", "--planted-dll",
                 "--version", "--keep"):
        parser.add_argument(name, required=True)
    ARGS, rest = parser.parse_known_args()
    SIGN = ARGS.sign
    unittest.main(argv=[sys.argv[0], "-v", *rest])
