#!/usr/bin/env python3
"""Writes the seed corpora of the launcher's harnesses into corpus/update_list/ and corpus/zip/.

Run once when the seeds change and commit the files it writes; the build only reads them.
"""
import io
import pathlib
import zipfile

HERE = pathlib.Path(__file__).resolve().parent


def zip_bytes(entries, method=zipfile.ZIP_DEFLATED):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", compression=method) as archive:
        for name, data in entries:
            archive.writestr(name, data)
    return out.getvalue()


def write(folder, name, data):
    path = HERE / "corpus" / folder
    path.mkdir(parents=True, exist_ok=True)
    (path / name).write_bytes(data)


def main():
    write("update_list", "typical", b"scripts.pak\tv\t12\r\npatterns.pak\tv\t5\r\nzeznik.exe\tv\t13.7.0.0\r\n"
          b"Dane\\us.pit\tc\tCBF43926\r\n\r\n")
    write("update_list", "short-lines", b"only\ttwo\r\n\r\none\nx\ty\tz\tw\n")
    write("update_list", "escaping", b"..\\x.pak\tv\t1\r\n/etc/passwd\tc\t0\r\nC:\\x.exe\tv\t1\r\nDane/../../x\tc\t1\n")
    write("update_list", "error-page", b"<html><body>404 Not Found</body></html>\n")
    write("update_list", "serial", b"#serial\t2017031501\r\nscripts.pak\tv\t12\r\n#serial\t7\tx\r\n")
    write("update_list", "line-ends", b"a.pak\tv\t1\rb.pak\tv\t2\nc.pak\tv\t3\r\n\n\r")
    write("zip", "deflated", zip_bytes([("scripts.pak", b"\x03PAK" + b"\x0c\0\0\0\0\0\0\0" * 4), ("b", b"x")]))
    write("zip", "stored", zip_bytes([("a.txt", b"stored content")], zipfile.ZIP_STORED))
    write("zip", "empty-archive", zip_bytes([]))
    write("zip", "folder-first", zip_bytes([("Dane/", b""), ("Dane/us.pit", b"x")]))
    write("zip", "empty-entry", zip_bytes([("empty", b"")]))
    damaged = bytearray(zip_bytes([("a", b"some stored data")], zipfile.ZIP_STORED))
    damaged[34] ^= 1
    write("zip", "bad-crc", bytes(damaged))
    program = zipfile.ZipInfo("zeznik")
    program.create_system = 3  # Unix: the permission bits below count
    program.external_attr = 0o100755 << 16
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", compression=zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(program, b"\x7fELF program")
    write("zip", "unix-program", out.getvalue())
    write("zip", "truncated", zip_bytes([("a", b"x" * 100)])[:60])


if __name__ == "__main__":
    main()
