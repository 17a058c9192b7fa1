# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A throwaway PKI for the signing tests, made afresh in a folder: a root CA with a
code-signing certificate (and an expired one, and one for servers alone), a time-stamping
CA with its TSA, the signer's key as a PKCS#12 file and on a SoftHSM2 token of its own, and
an RFC 3161 server (`openssl ts` behind a small HTTP server on 127.0.0.1) that the test
starts and stops.

  python3 pki.py FOLDER   makes one and serves time-stamps until interrupted (to try by hand)
"""

import datetime
import http.server
import os
import subprocess
import sys
import tempfile
import threading

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import rsa
from cryptography.hazmat.primitives.serialization import pkcs12
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

SOFTHSM = "/usr/lib/softhsm/libsofthsm2.so"
# The throwaway token's and key file's secrets: the tests' own, good for nothing else.
PASSWORD = "p12 password for the tests"
PIN = "183729"
SO_PIN = "90210111"
TOKEN = "ocean-gulfs test"
KEY_LABEL = "signer"
DAY = datetime.timedelta(days=1)


def _name(common):
    return x509.Name([x509.NameAttribute(NameOID.ORGANIZATION_NAME, "ocean-gulfs tests"),
                      x509.NameAttribute(NameOID.COMMON_NAME, common)])


def _key():
    return rsa.generate_private_key(public_exponent=65537, key_size=2048)


def _certificate(common, key, issuer=None, issuer_key=None, ca=False, usage=None,
                 start=-1, end=30):
    now = datetime.datetime.now(datetime.timezone.utc)
    builder = (x509.CertificateBuilder()
               .subject_name(_name(common))
               .issuer_name(issuer.subject if issuer else _name(common))
               .public_key(key.public_key())
               .serial_number(x509.random_serial_number())
               .not_valid_before(now + start * DAY)
               .not_valid_after(now + end * DAY)
               .add_extension(x509.BasicConstraints(ca=ca, path_length=None), critical=True)
               .add_extension(x509.KeyUsage(
                   digital_signature=not ca, content_commitment=False, key_encipherment=False,
                   data_encipherment=False, key_agreement=False, key_cert_sign=ca,
                   crl_sign=ca, encipher_only=False, decipher_only=False), critical=True)
               .add_extension(x509.SubjectKeyIdentifier.from_public_key(key.public_key()),
                              critical=False))
    if issuer:
        builder = builder.add_extension(
            x509.AuthorityKeyIdentifier.from_issuer_public_key(issuer_key.public_key()),
            critical=False)
    if usage:
        # A TSA's must be critical (RFC 3161, 2.3).
        builder = builder.add_extension(x509.ExtendedKeyUsage(usage),
                                        critical=usage == [ExtendedKeyUsageOID.TIME_STAMPING])
    return builder.sign(issuer_key or key, hashes.SHA256())


def _pem(*certificates):
    return b"".join(c.public_bytes(serialization.Encoding.PEM) for c in certificates)


def _write(path, data, mode=0o600):
    with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, mode), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


class Pki:
    """The files, each a path: root, tsa_root (PEM, what a verifier trusts); for each signer
    (good, expired, servers) its .p12 and chain .pem; password (file); token_conf (for
    SOFTHSM2_CONF), pin (file), key_uri."""

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, mode=0o700, exist_ok=True)
        path = lambda name: os.path.join(folder, name)  # noqa: E731
        root_key = _key()
        root = _certificate("Test Root CA", root_key, ca=True, end=3650)
        tsa_root_key = _key()
        tsa_root = _certificate("Test Time-Stamping CA", tsa_root_key, ca=True, end=3650)
        tsa_key = _key()
        tsa = _certificate("Test TSA", tsa_key, tsa_root, tsa_root_key,
                           usage=[ExtendedKeyUsageOID.TIME_STAMPING], end=3650)
        self.root, self.tsa_root = path("root.pem"), path("tsa-root.pem")
        _write(self.root, _pem(root), 0o644)
        _write(self.tsa_root, _pem(tsa_root), 0o644)
        _write(path("tsa.pem"), _pem(tsa), 0o644)
        _write(path("tsa-chain.pem"), _pem(tsa, tsa_root), 0o644)
        _write(path("tsa.key"), tsa_key.private_bytes(
            serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
            serialization.NoEncryption()))
        self.password = path("password")
        _write(self.password, PASSWORD + "\n")
        signer_key = _key()
        self.signer_key = path("signer.key")
        _write(self.signer_key, signer_key.private_bytes(
            serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
            serialization.NoEncryption()))
        signers = {"good": ([ExtendedKeyUsageOID.CODE_SIGNING], -1, 30),
                   "expired": ([ExtendedKeyUsageOID.CODE_SIGNING], -60, -30),
                   "servers": ([ExtendedKeyUsageOID.SERVER_AUTH], -1, 30)}
        self.p12, self.chain = {}, {}
        for kind, (usage, start, end) in signers.items():
            cert = _certificate(f"Test School ({kind})", signer_key, root, root_key,
                                usage=usage, start=start, end=end)
            self.p12[kind], self.chain[kind] = path(f"{kind}.p12"), path(f"{kind}.pem")
            _write(self.chain[kind], _pem(cert, root), 0o644)
            _write(self.p12[kind], pkcs12.serialize_key_and_certificates(
                b"signer", signer_key, cert, [root],
                serialization.BestAvailableEncryption(PASSWORD.encode())))
        self._token(path)
        self._tsa_config(path)
        self.server = None

    def _token(self, path):
        tokens = path("tokens")
        os.makedirs(tokens, mode=0o700, exist_ok=True)
        self.token_conf = path("softhsm2.conf")
        _write(self.token_conf, f"directories.tokendir = {tokens}\nobjectstore.backend = file\n"
                                "log.level = ERROR\n", 0o644)
        self.pin = path("pin")
        _write(self.pin, PIN + "\n")
        env = dict(os.environ, SOFTHSM2_CONF=self.token_conf)
        # The throwaway token's PIN on softhsm2-util's command line: it has no other way.
        subprocess.run(["softhsm2-util", "--init-token", "--free", "--label", TOKEN,
                        "--pin", PIN, "--so-pin", SO_PIN], env=env, check=True,
                       capture_output=True)
        subprocess.run(["softhsm2-util", "--import", self.signer_key, "--token", TOKEN,
                        "--label", KEY_LABEL, "--id", "01", "--pin", PIN], env=env, check=True,
                       capture_output=True)
        self.key_uri = f"pkcs11:token={TOKEN.replace(' ', '%20')};object={KEY_LABEL};type=private"

    def _tsa_config(self, path):
        self.tsa_conf = path("tsa.cnf")
        _write(path("tsa-serial"), "01\n")
        _write(self.tsa_conf, f"""[tsa]
default_tsa = test_tsa
[test_tsa]
dir = {self.folder}
serial = $dir/tsa-serial
crypto_device = builtin
signer_cert = $dir/tsa.pem
certs = $dir/tsa-chain.pem
signer_key = $dir/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha256, sha384, sha512, sha1
accuracy = secs:1
ordering = yes
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
""", 0o644)

    def settings(self, kind="good", token=False, url=None):
        """The Windows command's signing settings for this PKI's key file or token."""
        url = url or self.url
        if token:
            return {"OCEAN_GULFS_SIGN_PKCS11_MODULE": SOFTHSM,
                    "OCEAN_GULFS_SIGN_PKCS11_KEY": self.key_uri,
                    "OCEAN_GULFS_SIGN_CERT": self.chain[kind],
                    "OCEAN_GULFS_SIGN_PIN_FILE": self.pin,
                    "OCEAN_GULFS_SIGN_TIMESTAMP_URL": url, "SOFTHSM2_CONF": self.token_conf}
        return {"OCEAN_GULFS_SIGN_PKCS12": self.p12[kind],
                "OCEAN_GULFS_SIGN_PASSWORD_FILE": self.password,
                "OCEAN_GULFS_SIGN_TIMESTAMP_URL": url}

    def start(self):
        """Starts the time-stamp server; self.url is where it answers."""
        pki = self

        class Stamp(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                with tempfile.TemporaryDirectory(dir=pki.folder) as work:
                    _write(os.path.join(work, "query"), query)
                    reply = os.path.join(work, "reply")
                    out = subprocess.run(
                        ["openssl", "ts", "-reply", "-config", pki.tsa_conf,
                         "-queryfile", os.path.join(work, "query"), "-out", reply],
                        capture_output=True)
                    if out.returncode != 0:
                        self.send_error(500, out.stderr.decode(errors="replace")[-200:])
                        return
                    with open(reply, "rb") as f:
                        body = f.read()
                self.send_response(200)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Stamp)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        return self

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.thread.join()
            self.server = None

    def verify(self, path):
        """osslsigncode's verdict on a file, against this PKI's roots alone."""
        return subprocess.run(["osslsigncode", "verify", "-in", path, "-CAfile", self.root,
                               "-TSA-CAfile", self.tsa_root], capture_output=True, text=True)


if __name__ == "__main__":
    pki = Pki(sys.argv[1]).start()
    print(pki.url, flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pki.stop()
