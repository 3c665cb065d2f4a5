"""The password token, written anew from the protocol's description so that the system test
checks the bytes on the wire against a computation that shares no code with the program."""

PREFIX_SALT = b"=!~#"
SUFFIX_SALT = b"kqzv"
SEPARATOR_SALT = b"#!~&*)(+=!#~@&)*+=!"


def mix_char(a: int, b: int) -> int:
    t = b ^ ((2 * a) % 256)
    c = ((t * 21) % 64) | (a & 0xC0)
    return c if 33 <= c <= 126 else (c % 89) + 33


def transform_password(password: bytes) -> bytes:
    s = bytearray(PREFIX_SALT + password.hex().upper().encode() + SUFFIX_SALT)
    p = 0
    while len(s) < 80:
        s.insert(p, ((len(s) + s[p]) % 89) + 33)
        p += 2
        if p >= len(s):
            p = 0
    length = len(s)
    for k in range(1, 235):
        i = k % length
        j = (s[i] + i + 1 + k) % length
        x, y = s[i], s[j]
        s[i] = mix_char(y, x)
        s[j] = mix_char(x, y)
    return b"+" + bytes(s)


def challenge_digest(challenge: bytes, transformed: bytes) -> bytes:
    r = 0xAAA55AAA
    for v in challenge + SEPARATOR_SALT + transformed:
        r ^= v
        for _ in range(3):
            r = (r >> 1) ^ 0x90AF674B if r & 1 else r >> 1
    return r.to_bytes(4, "little").hex().upper().encode()


def token_field(challenge: bytes, password: bytes) -> bytes:
    return b"TARANTULA=" + challenge_digest(challenge, transform_password(password))
