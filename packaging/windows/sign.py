# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Signs one file of the Windows release (Authenticode, SHA-256, RFC 3161 time-stamp), or
attaches a published signature to it, as the environment says:

  sign.py FILE NAME --out SIGNATURES
      FILE is signed in place under the release's NAME for it (ocean-gulfs.exe, remove.exe,
      System.dll...); SIGNATURES is the release's folder of detached signatures, which gets
      NAME.p7s (DER PKCS#7) and NAME.sha256 (the signed file's SHA-256).
  sign.py --link NAME --out SIGNATURES -- LINK-COMMAND...
      links, then signs what the link wrote (-o): the linker launcher of each exe.
  sign.py --mode FILE
      writes into FILE, when it changed, what the settings ask for (unsigned, sign, attach)
      and nothing secret: the build's rules depend on it, so that a change signs again.

The settings, environment variables only (never CMake's cache, never a command line, which
logs and ps show):
  OCEAN_GULFS_SIGN_PKCS12, OCEAN_GULFS_SIGN_PASSWORD_FILE          a key file
  OCEAN_GULFS_SIGN_PKCS11_MODULE, OCEAN_GULFS_SIGN_PKCS11_KEY,
  OCEAN_GULFS_SIGN_CERT, OCEAN_GULFS_SIGN_PIN_FILE                  a token or cloud HSM
  OCEAN_GULFS_SIGN_TIMESTAMP_URL                                    the RFC 3161 server
  OCEAN_GULFS_SIGNATURES                                            a release's signatures
Without any, the file stays as it is. On any failure FILE is removed, so that nothing built
from it is made and the next build makes it again.
"""

import argparse
import datetime
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

PREFIX = "OCEAN_GULFS_SIGN_"
KEY_FILE = ("PKCS12", "PASSWORD_FILE")
TOKEN = ("PKCS11_MODULE", "PKCS11_KEY", "CERT", "PIN_FILE")
SIGNATURES = "OCEAN_GULFS_SIGNATURES"
# The one osslsigncode that detaches and attaches (2.9 can't attach what 2.5 detached): the
# Debian 13 root's.
OSSLSIGNCODE = "/usr/bin/osslsigncode"
OPENSSL = "/usr/bin/openssl"


class Refused(Exception):
    """A failure to report as it is: it names the setting to fix."""


def setting(name):
    return os.environ.get(PREFIX + name, "")


def mode():
    given = [name for name in KEY_FILE + TOKEN + ("TIMESTAMP_URL",) if setting(name)]
    if os.environ.get(SIGNATURES):
        if given:
            raise Refused(f"{SIGNATURES} attaches a release's signatures and takes no key: "
                          f"unset {', '.join(PREFIX + name for name in given)}")
        return "attach"
    if not given:
        return "unsigned"
    if setting("PKCS12") and any(setting(name) for name in TOKEN):
        raise Refused(f"{PREFIX}PKCS12 and {PREFIX}PKCS11_* name two keys: give one")
    wanted = KEY_FILE if setting("PKCS12") or setting("PASSWORD_FILE") else TOKEN
    for name in wanted + ("TIMESTAMP_URL",):
        if not setting(name):
            raise Refused(f"{PREFIX}{name} is not set (signing with "
                          f"{' and '.join(PREFIX + n for n in wanted)} needs it, and every "
                          "signature is time-stamped)")
    for name in wanted:
        if name == "PKCS11_KEY":
            if not setting(name).startswith("pkcs11:"):
                raise Refused(f"{PREFIX}{name} is not a pkcs11: URI (RFC 7512)")
        elif not os.path.isfile(setting(name)):
            raise Refused(f"{PREFIX}{name}: no such file: {setting(name)}")
        elif not os.access(setting(name), os.R_OK):
            raise Refused(f"{PREFIX}{name}: can't read {setting(name)}")
    return "sign"


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def certificate():
    """The signer's certificate (PEM), read as osslsigncode will use it."""
    if setting("PKCS12"):
        out = run(OPENSSL, "pkcs12", "-in", setting("PKCS12"), "-nokeys",
                  "-passin", "file:" + setting("PASSWORD_FILE"))
        if out.returncode != 0:
            raise Refused(f"{PREFIX}PASSWORD_FILE: the password doesn't open "
                          f"{PREFIX}PKCS12 ({setting('PKCS12')}), or it is no PKCS#12 file")
        return out.stdout, PREFIX + "PKCS12"
    with open(setting("CERT"), encoding="ascii", errors="replace") as f:
        return f.read(), PREFIX + "CERT"


def check_certificate(pem, name, now):
    """osslsigncode signs with any certificate: one Windows would refuse stops here."""
    # The signer's is the one that is no CA's (a key file's may come in any order).
    for cert in re.findall(r"-----BEGIN CERTIFICATE-----.*?-----END CERTIFICATE-----", pem, re.S):
        out = run(OPENSSL, "x509", "-noout", "-startdate", "-enddate", "-subject",
                  "-ext", "extendedKeyUsage,basicConstraints", input=cert)
        if out.returncode != 0:
            raise Refused(f"{name}: its certificate can't be read: {out.stderr.strip()}")
        if "CA:TRUE" not in out.stdout:
            break
    else:
        raise Refused(f"{name}: no signer's certificate in it")
    dates = dict(re.findall(r"^(notBefore|notAfter)=(.*)$", out.stdout, re.M))
    subject = re.search(r"^subject=\s*(.*)$", out.stdout, re.M)
    subject = subject.group(1) if subject else "?"

    def when(text):
        return datetime.datetime.strptime(text.strip(), "%b %d %H:%M:%S %Y %Z").replace(
            tzinfo=datetime.timezone.utc)
    if now < when(dates["notBefore"]):
        raise Refused(f"{name}: the certificate ({subject}) is valid only from "
                      f"{dates['notBefore']}")
    if now > when(dates["notAfter"]):
        raise Refused(f"{name}: the certificate ({subject}) expired on {dates['notAfter']}")
    if "Code Signing" not in out.stdout:
        raise Refused(f"{name}: the certificate ({subject}) is not for code signing "
                      "(its extended key usage lacks Code Signing)")


def sign(path, signed, work):
    pem, name = certificate()
    check_certificate(pem, name, datetime.datetime.now(datetime.timezone.utc))
    unstamped = os.path.join(work, "unstamped")
    command = [OSSLSIGNCODE, "sign", "-h", "sha256", "-n", os.path.basename(path)]
    if setting("PKCS12"):
        command += ["-pkcs12", setting("PKCS12"), "-readpass", setting("PASSWORD_FILE")]
    else:
        command += ["-pkcs11module", setting("PKCS11_MODULE"), "-certs", setting("CERT"),
                    "-key", setting("PKCS11_KEY"), "-readpass", setting("PIN_FILE")]
    out = run(*command, "-in", path, "-out", unstamped)
    if out.returncode != 0 or not os.path.exists(unstamped):
        text = out.stdout + out.stderr
        if setting("PKCS12"):
            why = f"{PREFIX}PKCS12 could not sign"
        elif re.search(r"PIN[ _](incorrect|len|invalid|locked)", text, re.I):
            why = f"{PREFIX}PIN_FILE: the token refused the PIN"
        elif re.search(r"unable to load PKCS#11 module|dlopen", text, re.I):
            why = f"{PREFIX}PKCS11_MODULE: the module could not be loaded"
        else:
            why = (f"{PREFIX}PKCS11_KEY: no key for it on the token "
                   f"({setting('PKCS11_KEY')}), or the token refused to sign")
        raise Refused(f"{why}: {last_lines(text)}")
    # Time-stamped as a step of its own, so that a failure here is the server's.
    out = run(OSSLSIGNCODE, "add", "-h", "sha256", "-ts", setting("TIMESTAMP_URL"),
              "-in", unstamped, "-out", signed)
    if out.returncode != 0 or not os.path.exists(signed):
        raise Refused(f"{PREFIX}TIMESTAMP_URL: no time-stamp from {setting('TIMESTAMP_URL')}: "
                      f"{last_lines(out.stdout + out.stderr)}")


def last_lines(text, count=3):
    lines = [line for line in text.splitlines() if line.strip()]
    return " / ".join(lines[-count:]) or "(no message)"


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def attach(path, signature, signed):
    """osslsigncode checks the chain against the machine's CA bundle, and ends with 1 when the
    signer isn't in it, though what it writes is right: its file and the signed file's
    published SHA-256 decide, whoever the machine trusts."""
    out = run(OSSLSIGNCODE, "attach-signature", "-h", "sha256", "-sigin", signature,
              "-in", path, "-out", signed)
    if not os.path.exists(signed):
        raise Refused(f"{SIGNATURES}: {os.path.basename(signature)} doesn't attach to this "
                      f"file: {last_lines(out.stdout + out.stderr)}")


def write_mode(path, how):
    if how == "attach":
        # Other signatures attach again.
        folder = os.environ[SIGNATURES]
        digests = sorted(name for name in os.listdir(folder) if name.endswith(".sha256"))
        how += " " + " ".join(sha256(os.path.join(folder, name))[:16] for name in digests)
    elif how == "sign":
        how += " pkcs12" if setting("PKCS12") else " pkcs11"
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == how + "\n":
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(how + "\n")


def main(argv):
    link = []
    if "--link" in argv and "--" in argv:
        link = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    parser = argparse.ArgumentParser()
    parser.add_argument("file", nargs="?")
    parser.add_argument("name", nargs="?")
    parser.add_argument("--out")
    parser.add_argument("--link", metavar="NAME")
    parser.add_argument("--mode", metavar="FILE")
    args = parser.parse_args(argv)
    if args.link:
        status = subprocess.run(link).returncode
        if status != 0:
            return status
        args.file, args.name = link[link.index("-o") + 1], args.link
    try:
        how = mode()
        if args.mode:
            write_mode(args.mode, how)
            return 0
        if not (args.file and args.name and args.out):
            parser.error("FILE NAME --out SIGNATURES")
        if how == "unsigned":
            return 0
        os.makedirs(args.out, exist_ok=True)
        # The work files in a folder of their own that only this user can read, gone at the end.
        with tempfile.TemporaryDirectory(prefix="sign-", dir=os.path.dirname(
                os.path.abspath(args.file))) as work:
            os.chmod(work, 0o700)
            signed = os.path.join(work, "signed")
            sig, digest = (os.path.join(args.out, args.name + ext) for ext in (".p7s", ".sha256"))
            if how == "sign":
                sign(args.file, signed, work)
                extracted = os.path.join(work, "signature")
                out = run(OSSLSIGNCODE, "extract-signature", "-in", signed, "-out", extracted)
                if out.returncode != 0:
                    raise Refused(f"the signature of {args.name} could not be detached: "
                                  f"{last_lines(out.stderr)}")
                # What a stranger will do with it: attached again, the same bytes.
                again = os.path.join(work, "again")
                attach(args.file, extracted, again)
                if sha256(again) != sha256(signed):
                    raise Refused(f"{args.name}: its detached signature attaches to other bytes")
                shutil.copyfile(extracted, sig)
                with open(digest, "w", encoding="ascii") as f:
                    f.write(f"{sha256(signed)}  {args.name}\n")
            else:
                folder = os.environ[SIGNATURES]
                given = os.path.join(folder, args.name + ".p7s")
                if not os.path.isfile(given):
                    raise Refused(f"{SIGNATURES}: no {args.name}.p7s in {folder}")
                with open(os.path.join(folder, args.name + ".sha256"), encoding="ascii") as f:
                    expected = f.read().split()[0]
                attach(args.file, given, signed)
                if sha256(signed) != expected:
                    raise Refused(f"{SIGNATURES}: {args.name} with its signature attached is not "
                                  f"the signed release's (SHA-256 {sha256(signed)}, published "
                                  f"{expected}): this isn't the source the release was built from")
                if os.path.realpath(folder) != os.path.realpath(args.out):
                    shutil.copyfile(given, sig)
                    shutil.copyfile(os.path.join(folder, args.name + ".sha256"), digest)
            shutil.copymode(args.file, signed)
            os.replace(signed, args.file)
        return 0
    except (Refused, OSError) as e:
        if args.file and not args.mode and os.path.exists(args.file):
            os.remove(args.file)
        print(f"sign.py: {args.name or 'signing'}: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
