#!/usr/bin/env bash
# Makes the KeePass databases the import tests read, with the real peers:
# keepassxc-cli turns a KeePass XML file into a KDBX 3.1 database, merges
# that into a new KDBX 4 one and sets the key files; pykeepass recycles an
# entry. Run once
# by hand; the files are committed, so the tests need neither tool.
#   apt-get install keepassxc python3-pykeepass
set -euo pipefail
out=$(cd "$(dirname "$0")/.." && pwd)/tests/native/cli/samples/kdbx
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Base64 of "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n".
cat >"$work/source.xml" <<'XML'
<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<KeePassFile>
  <Meta>
    <Generator>KeePass</Generator>
    <DatabaseName>Moving in</DatabaseName>
    <Binaries>
      <Binary ID="0" Compressed="False">LS0tLS1CRUdJTiBDRVJUSUZJQ0FURS0tLS0tCk1JSUIKLS0tLS1FTkQgQ0VSVElGSUNBVEUtLS0tLQo=</Binary>
    </Binaries>
  </Meta>
  <Root>
    <Group>
      <UUID>AAAAAAAAAAAAAAAAAAAA/w==</UUID>
      <Name>Root</Name>
      <Entry>
        <UUID>AAAAAAAAAAAAAAAAAAAAEA==</UUID>
        <Tags>finance;money</Tags>
        <Times>
          <ExpiryTime>2030-01-01T00:00:00Z</ExpiryTime>
          <Expires>True</Expires>
        </Times>
        <String><Key>Title</Key><Value>Bank</Value></String>
        <String><Key>UserName</Key><Value>jdoe</Value></String>
        <String><Key>Password</Key><Value ProtectInMemory="True">s3cret</Value></String>
        <String><Key>URL</Key><Value>https://bank.example</Value></String>
        <String><Key>Notes</Key><Value>main account
since 2019</Value></String>
        <History>
          <Entry>
            <UUID>AAAAAAAAAAAAAAAAAAAAEA==</UUID>
            <String><Key>Title</Key><Value>Bank</Value></String>
            <String><Key>UserName</Key><Value>jdoe</Value></String>
            <String><Key>Password</Key><Value ProtectInMemory="True">old</Value></String>
          </Entry>
        </History>
      </Entry>
      <Group>
        <UUID>AAAAAAAAAAAAAAAAAAAAAg==</UUID>
        <Name>Work</Name>
        <Entry>
          <UUID>AAAAAAAAAAAAAAAAAAAAEQ==</UUID>
          <String><Key>Title</Key><Value>VPN</Value></String>
          <String><Key>UserName</Key><Value>j.doe</Value></String>
          <String><Key>Password</Key><Value ProtectInMemory="True">x"y&lt;&amp;&gt;</Value></String>
          <String><Key>URL</Key><Value>https://vpn.example</Value></String>
          <String><Key>PIN</Key><Value ProtectInMemory="True">1234</Value></String>
          <String><Key>otp</Key><Value ProtectInMemory="True">otpauth://totp/VPN:j.doe?secret=JBSWY3DPEHPK3PXP&amp;period=30&amp;digits=6&amp;issuer=VPN</Value></String>
          <Binary><Key>cert.pem</Key><Value Ref="0"/></Binary>
        </Entry>
        <Group>
          <UUID>AAAAAAAAAAAAAAAAAAAAAw==</UUID>
          <Name>Серверы</Name>
          <Entry>
            <UUID>AAAAAAAAAAAAAAAAAAAAEg==</UUID>
            <String><Key>Title</Key><Value>Почта</Value></String>
            <String><Key>UserName</Key><Value>админ</Value></String>
            <String><Key>Password</Key><Value ProtectInMemory="True">пароль</Value></String>
            <String><Key>URL</Key><Value>https://mail.example.ru</Value></String>
            <String><Key>ルーム</Key><Value>会議室</Value></String>
            <String><Key>Notes</Key><Value>Ελληνικά</Value></String>
          </Entry>
        </Group>
      </Group>
      <Group>
        <UUID>AAAAAAAAAAAAAAAAAAAABA==</UUID>
        <Name>Social</Name>
        <Entry>
          <UUID>AAAAAAAAAAAAAAAAAAAAEw==</UUID>
          <String><Key>Title</Key><Value>Forum</Value></String>
          <String><Key>UserName</Key><Value>nick</Value></String>
          <String><Key>Password</Key><Value ProtectInMemory="True">f0rum!</Value></String>
          <String><Key>TOTP Seed</Key><Value ProtectInMemory="True">GEZDGNBVGY3TQOJQ</Value></String>
          <String><Key>TOTP Settings</Key><Value>30;8</Value></String>
        </Entry>
      </Group>
    </Group>
  </Root>
</KeePassFile>
XML

# A small KeePass database for the byte-change tests: one entry.
cat >"$work/small.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<KeePassFile><Meta><Generator>KeePass</Generator></Meta><Root><Group>
<UUID>AAAAAAAAAAAAAAAAAAAA/w==</UUID><Name>Root</Name>
<Entry><UUID>AAAAAAAAAAAAAAAAAAAAEA==</UUID>
<String><Key>Title</Key><Value>A</Value></String>
<String><Key>Password</Key><Value ProtectInMemory="True">p</Value></String>
</Entry></Group></Root></KeePassFile>
XML

# The small one with an entry's custom data, which only KDBX 4 holds:
# keepassxc-cli then writes KDBX 4 and keeps the AES-KDF of its import.
sed 's|</Entry>|<CustomData><Item><Key>Kept</Key><Value>yes</Value></Item></CustomData></Entry>|' \
    "$work/small.xml" >"$work/aes-kdf.xml"

pass() { printf 'moving in\nmoving in\n'; }
# keepassxc-cli imports XML as KDBX 3.1 (AES-KDF, AES-256, Salsa20).
pass | keepassxc-cli import -q -p -t 100 "$work/source.xml" "$work/kdbx31.kdbx"
pass | keepassxc-cli import -q -p -t 100 "$work/small.xml" "$work/small31.kdbx"
pass | keepassxc-cli import -q -p -t 100 "$work/aes-kdf.xml" "$work/aes-kdf.kdbx"

# Key files of each kind: XML 1.0 and 2.0, 64 hexadecimal digits, 32 bytes,
# and any other file (hashed).
printf '%s' "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef" >"$work/hex.key"
head -c 32 /dev/urandom >"$work/raw.key"
printf 'any file at all is a key file\n' >"$work/other.key"
/usr/bin/python3 - "$work" <<'PY'
import base64, hashlib, os, sys
work = sys.argv[1]
key = os.urandom(32)
open(f"{work}/v1.key", "w").write(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KeyFile>\n\t<Meta>\n\t\t<Version>1.00</Version>\n"
    f"\t</Meta>\n\t<Key>\n\t\t<Data>{base64.b64encode(key).decode()}</Data>\n\t</Key>\n</KeyFile>\n")
key = os.urandom(32)
digits = key.hex().upper()
spaced = "\n\t\t\t".join(" ".join(digits[i + j:i + j + 8] for j in range(0, 32, 8))
                         for i in range(0, 64, 32))
open(f"{work}/v2.key", "w").write(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KeyFile>\n\t<Meta>\n\t\t<Version>2.0</Version>\n"
    f"\t</Meta>\n\t<Key>\n\t\t<Data Hash=\"{hashlib.sha256(key).hexdigest()[:8].upper()}\">\n"
    f"\t\t\t{spaced}\n\t\t</Data>\n\t</Key>\n</KeyFile>\n")
PY

# KDBX 4 from pykeepass's own new database (Argon2d, AES-256, ChaCha20 for
# the inner stream), filled through its object model, with test-sized costs
# and the other derivations and ciphers set in its header.
/usr/bin/python3 - "$work" <<'PY'
import os
import sys
from datetime import datetime, timezone
import pykeepass
work = sys.argv[1]
ARGON2ID = bytes.fromhex("9e298b1956db4773b23dfc3ec6f0a1e6")
AES_KDF = bytes.fromhex("c9d9f39a628a4460bf740d08c18a4fea")

def fill(kp):
    root = kp.root_group
    bank = kp.add_entry(root, "Bank", "jdoe", "old", url="https://bank.example",
                        notes="main account\nsince 2019", tags=["finance", "money"],
                        expiry_time=datetime(2030, 1, 1, tzinfo=timezone.utc))
    bank.expires = True
    bank.save_history()
    bank.password = "s3cret"
    work_group = kp.add_group(root, "Work")
    vpn = kp.add_entry(work_group, "VPN", "j.doe", 'x"y<&>', url="https://vpn.example",
                       otp="otpauth://totp/VPN:j.doe?secret=JBSWY3DPEHPK3PXP&issuer=VPN")
    vpn.set_custom_property("PIN", "1234")
    vpn.add_attachment(kp.add_binary(b"-----BEGIN CERTIFICATE-----\n"), "cert.pem")
    servers = kp.add_group(work_group, "Серверы")
    mail = kp.add_entry(servers, "Почта", "админ", "пароль", url="https://mail.example.ru",
                        notes="Ελληνικά")
    mail.set_custom_property("ルーム", "会議室")
    kp.trash_entry(kp.add_entry(root, "Old mail", "me", "gone"))

def make(name, password="moving in", keyfile=None, kdf="argon2d", cipher=None, small=False):
    kp = pykeepass.create_database(f"{work}/{name}", password=password,
                                   keyfile=keyfile and f"{work}/{keyfile}")
    header = kp.kdbx.header.value.dynamic_header
    params = header.kdf_parameters.data.dict
    if kdf == "aes":
        params["$UUID"].value = AES_KDF
        rounds = params["S"].copy()
        rounds.key, rounds.type, rounds.value = "R", 5, 1000
        for key in ("I", "M", "P", "V"):
            del params[key]
        params["R"] = rounds
    else:
        params["I"].value, params["M"].value, params["P"].value = 2, 1 << 20, 1
        if kdf == "argon2id":
            params["$UUID"].value = ARGON2ID
    if cipher:
        header.cipher_id.data = cipher
        header.encryption_iv.data = os.urandom(12)  # ChaCha20's nonce
    # The key the database was made with had the template's costs.
    del kp.kdbx.body["transformed_key"]
    del kp.kdbx.body["master_key"]
    del kp.kdbx.header["data"]
    if small:
        kp.add_entry(kp.root_group, "A", "", "p")
    else:
        fill(kp)
    kp.save()

make("argon2d.kdbx")
make("argon2id.kdbx", kdf="argon2id")
make("chacha20.kdbx", kdf="argon2id", cipher="chacha20")
make("keyfile.kdbx", keyfile="v2.key")
make("keyfile-only.kdbx", password=None, keyfile="hex.key")
make("v1-key.kdbx", keyfile="v1.key", small=True)
make("raw-key.kdbx", keyfile="raw.key", small=True)
make("other-key.kdbx", keyfile="other.key", small=True)
make("small.kdbx", small=True)

# A recycled entry in the 3.1 file, through pykeepass's own recycle bin.
kp = pykeepass.PyKeePass(f"{work}/kdbx31.kdbx", password="moving in")
kp.trash_entry(kp.add_entry(kp.root_group, "Old mail", "me", "gone"))
kp.save()
PY

# Each must open in KeePassXC itself.
for db in kdbx31 small31 aes-kdf argon2d argon2id chacha20 small; do
    printf 'moving in\n' | keepassxc-cli ls -q -R "$work/$db.kdbx" >/dev/null
done
for pair in keyfile:v2 v1-key:v1 raw-key:raw other-key:other; do
    printf 'moving in\n' |
        keepassxc-cli ls -q -R -k "$work/${pair#*:}.key" "$work/${pair%%:*}.kdbx" >/dev/null
done
keepassxc-cli ls -q -R --no-password -k "$work/hex.key" "$work/keyfile-only.kdbx" >/dev/null

rm -f "$out"/*
cp "$work"/*.kdbx "$work"/*.key "$out/"
chmod 644 "$out"/*
echo "made: $(ls "$out" | tr '\n' ' ')"
