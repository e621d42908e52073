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

pass() { printf 'moving in\nmoving in\n'; }
# keepassxc-cli imports XML as KDBX 3.1; merging that into a new database
# gives KDBX 4 (KeePassXC's own Argon2d and AES-256).
pass | keepassxc-cli import -q -p -t 100 "$work/source.xml" "$work/kdbx31.kdbx"
pass | keepassxc-cli import -q -p -t 100 "$work/small.xml" "$work/small31.kdbx"
four() { # source database
    pass | keepassxc-cli db-create -q -p -t 100 "$work/$2"
    pass | keepassxc-cli merge -q -s "$work/$2" "$work/$1" >/dev/null
}
four kdbx31.kdbx argon2d.kdbx
four small31.kdbx small.kdbx
for f in keyfile keyfile-only; do cp "$work/argon2d.kdbx" "$work/$f.kdbx"; done
cp "$work/small.kdbx" "$work/raw-key.kdbx"
cp "$work/small.kdbx" "$work/other-key.kdbx"

# Key files of each kind the format knows: KeePassXC's own (XML 2.0), 64
# hexadecimal digits, 32 bytes, and any other file.
printf '%s' "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef" >"$work/hex.key"
head -c 32 /dev/urandom >"$work/raw.key"
printf 'any file at all is a key file\n' >"$work/other.key"
key() { # database key-file [--unset-password]
    printf 'moving in\n' | keepassxc-cli db-edit -q --set-key-file "$2" ${3:-} "$work/$1" >/dev/null
}
key keyfile.kdbx "$work/generated.key"
key keyfile-only.kdbx "$work/hex.key" --unset-password
key raw-key.kdbx "$work/raw.key"
key other-key.kdbx "$work/other.key"

# A recycled entry, through pykeepass's own recycle bin.
/usr/bin/python3 - "$work" <<'PY'
import sys
import pykeepass
work = sys.argv[1]
for name, keyfile in (("kdbx31.kdbx", None), ("argon2d.kdbx", None),
                      ("keyfile.kdbx", "generated.key")):
    kp = pykeepass.PyKeePass(f"{work}/{name}", password="moving in",
                             keyfile=keyfile and f"{work}/{keyfile}")
    kp.trash_entry(kp.add_entry(kp.root_group, "Old mail", "me", "gone"))
    kp.save()
PY

# Each must still open in KeePassXC itself.
for db in kdbx31 small31 argon2d small; do
    printf 'moving in\n' | keepassxc-cli ls -q -R "$work/$db.kdbx" >/dev/null
done
printf 'moving in\n' | keepassxc-cli ls -q -R -k "$work/generated.key" "$work/keyfile.kdbx" >/dev/null
printf 'moving in\n' | keepassxc-cli ls -q -R -k "$work/raw.key" "$work/raw-key.kdbx" >/dev/null
printf 'moving in\n' | keepassxc-cli ls -q -R -k "$work/other.key" "$work/other-key.kdbx" >/dev/null
keepassxc-cli ls -q -R --no-password -k "$work/hex.key" "$work/keyfile-only.kdbx" >/dev/null

rm -f "$out"/*
for f in kdbx31 small31 argon2d keyfile keyfile-only raw-key other-key small; do
    cp "$work/$f.kdbx" "$out/"
done
cp "$work/generated.key" "$work/hex.key" "$work/raw.key" "$work/other.key" "$out/"
echo "made: $(ls "$out" | tr '\n' ' ')"
