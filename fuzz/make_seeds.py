#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/.

The seeds are small files of our own, made here: a few valid inputs of each kind the
program reads, and a few that are wrong in the ways a damaged or hostile file is.
JPEG seeds are made with ImageMagick's "convert"; everything else with the standard
library. Run it again after changing it; it replaces the folders it writes.

    fuzz/make_seeds.py
"""

import os
import shutil
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


# ---- pictures ---------------------------------------------------------------------

def bmp(width, height, bits=24, pixels=None, compression=0, palette=b"", core=False, declared=None):
    """A Windows bitmap; 'declared' overrides the size in the header (pixels stay as given)."""
    if pixels is None:
        row = ((width * bits + 31) // 32) * 4
        pixels = bytes((x * 37 + y * 11) & 0xFF for y in range(abs(height)) for x in range(row))
    dw, dh = declared if declared else (width, height)
    if core:
        info = struct.pack("<IHHHH", 12, dw & 0xFFFF, dh & 0xFFFF, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, dw, dh, 1, bits, compression, len(pixels), 2835, 2835,
                           len(palette) // 4, 0)
    offset = 14 + len(info) + len(palette)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return head + info + palette + pixels


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, colour_type=6, depth=8, interlace=0, declared=None, extra=b"", rows=None):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    if rows is None:
        row_bytes = (width * channels * depth + 7) // 8
        raw = b"".join(b"\x00" + bytes((x * 29 + y * 7) & 0xFF for x in range(row_bytes)) for y in range(height))
    else:
        raw = rows
    dw, dh = declared if declared else (width, height)
    ihdr = struct.pack(">IIBBBBB", dw, dh, depth, colour_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + extra + png_chunk(b"IDAT", zlib.compress(raw)) +
            png_chunk(b"IEND", b""))


def ico(entries):
    """An icon file; each entry is (width, height, image bytes) with 0 meaning 256."""
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    body = b""
    for w, h, data in entries:
        out += struct.pack("<BBBBHHII", w & 0xFF, h & 0xFF, 0, 0, 1, 32, len(data), offset + len(body))
        body += data
    return out + body


def ico_dib(width, height):
    """The bitmap of an icon entry: a 32-bit DIB of double height, then the AND mask."""
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytes((i * 13) & 0xFF for i in range(width * height * 4))
    mask = b"\x00" * (((width + 31) // 32) * 4 * height)
    return info + pixels + mask


def jpeg(size, *options):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "seed.jpg")
        subprocess.run(["convert", "-size", size, "gradient:red-blue", *options, out], check=True)
        with open(out, "rb") as f:
            return f.read()


def with_sof_size(data, width, height):
    """The JPEG with the size in its frame header replaced."""
    for marker in (b"\xff\xc0", b"\xff\xc2", b"\xff\xc1"):
        at = data.find(marker)
        if at >= 0:
            return data[:at + 5] + struct.pack(">HH", height, width) + data[at + 9:]
    raise ValueError("no frame header")


def picture_seeds():
    t = "fuzz_picture"
    # The first byte: low bits pick the extension (0 bmp, 1 png, 2 jpg, 3 ico), 0x80 marks
    # the component transparent.
    BMP, PNG, JPG, ICO, TRANSPARENT = 0, 1, 2, 3, 0x80
    grey_palette = b"".join(bytes((i, i, i, 0)) for i in range(256))
    seeds = {
        "bmp-24bit": (BMP | TRANSPARENT, bmp(5, 3)),
        "bmp-top-down": (BMP, bmp(4, -3)),
        "bmp-8bit-palette": (BMP | TRANSPARENT, bmp(6, 2, bits=8, palette=grey_palette)),
        "bmp-1bit": (BMP, bmp(9, 2, bits=1, palette=b"\0\0\0\0\xff\xff\xff\0")),
        "bmp-rle8": (BMP, bmp(4, 2, bits=8, compression=1, palette=grey_palette,
                              pixels=b"\x04\x10\x00\x00\x02\x20\x02\x30\x00\x01")),
        "bmp-core-header": (BMP, bmp(3, 3, core=True)),
        "bmp-32bit": (BMP | TRANSPARENT, bmp(2, 2, bits=32)),
        "bmp-declares-100000-square": (BMP, bmp(2, 2, declared=(100000, 100000))),
        "bmp-declares-20000-wide": (BMP, bmp(2, 2, declared=(20000, 1))),
        "bmp-declares-negative-width": (BMP, bmp(2, 2, declared=(-2, 2))),
        "bmp-declares-4096-square": (BMP, bmp(1, 1, declared=(4096, 4096))),
        "png-rgba": (PNG, png(4, 3)),
        "png-palette-trns": (PNG, png(3, 2, colour_type=3,
                                      extra=png_chunk(b"PLTE", bytes(range(48))) + png_chunk(b"tRNS", b"\x00\x80"))),
        "png-grey16-interlaced": (PNG | TRANSPARENT, png(5, 5, colour_type=0, depth=16, interlace=1)),
        "png-declares-100000-square": (PNG, png(2, 2, declared=(100000, 100000))),
        "png-declares-16384-by-1024": (PNG, png(1, 1, declared=(16384, 1024))),
        "jpg-baseline": (JPG, jpeg("6x4", "-quality", "80")),
        "jpg-progressive": (JPG | TRANSPARENT, jpeg("9x7", "-interlace", "Plane")),
        "jpg-declares-65000-square": (JPG, with_sof_size(jpeg("8x8"), 65000, 65000)),
        "jpg-declares-4000-square": (JPG, with_sof_size(jpeg("8x8", "-interlace", "Plane"), 4000, 4000)),
        "ico-dib": (ICO, ico([(4, 4, ico_dib(4, 4))])),
        "ico-png": (ICO | TRANSPARENT, ico([(0, 0, png(3, 3))])),
        "ico-two-entries": (ICO, ico([(2, 2, ico_dib(2, 2)), (4, 4, png(4, 4))])),
        "ico-declares-huge-dib": (ICO, ico([(0, 0, struct.pack("<IiiHHIIiiII", 40, 60000, 120000, 1, 32,
                                                               0, 0, 0, 0, 0, 0))])),
    }
    for name, (first, data) in seeds.items():
        write(t, name, bytes([first]) + data)


def skin_seeds():
    t = "fuzz_skin_load"
    images = ["face.bmp", "segment.png", "photo.jpg", "icon.ico", "nil", "", "photo.JPEG", "NIL", "absent.bmp"]
    sections = []
    for n in range(1, 105):
        name = images[n % len(images)]
        sections.append(f"[Image{n}]\nFilename={name}\nLeft={n * 3}\nTop={n * 5}\nWidth={n % 40}\nHeight={n % 30}\n")
    common = "[Common]\nSkinDir=Graphics\\Skin\\\nGameWidth=317\nGameHeight=656\n\n"
    full = ("[Fullscreen]\nBackdropDir=Graphics\\Backdrops\\\nBackdropFile=backdrop.png\nBackdropStretch=1\n"
            "BgColor=$00281a12\nGameOffsetX=Center\nGameOffsetY=Center\nLogoFile=logo.bmp\nLogoPosition=3\n\n")
    video = "[VideoMode]\nTranspColor=$00ff00ff\n\n[Manual]\nManualDir=Graphics/Manual\nManualWidth=400\nManualHeight=300\n\n"
    write(t, "whole-skin.ini", common + full + video + "\n".join(sections))
    write(t, "few-images-crlf.ini", (common + full + video + "".join(sections[:6])).replace("\n", "\r\n"))
    write(t, "refused-files.ini",
          common + "[Fullscreen]\nBackdropFile=broken.png\nLogoFile=folder.bmp\nBgColor=black\n"
          "GameOffsetX=-20\nGameOffsetY=40\nLogoPosition=7\n[VideoMode]\nTranspColor=16711935\n"
          "[Image1]\nFilename=huge.bmp\n[Image2]\nFilename=broken.png\n[Image3]\nFilename=empty.bmp\n"
          "[Image4]\nFilename=folder.bmp\n[Image5]\nFilename=sound.wmf\n[Image6]\nFilename=face.bmp.\n")
    write(t, "absurd-numbers.ini",
          "[Common]\nSkinDir=\nGameWidth=2147483647\nGameHeight=-5\n[Fullscreen]\nGameOffsetX=0x7fffffff\n"
          "GameOffsetY=-2147483648\nBgColor=$FFFFFFFF\nLogoFile=logo.bmp\nLogoPosition=$FFFFFFFF\n"
          "[Image1]\nFilename=face.bmp\nLeft=2147483647\nTop=-2147483648\nWidth=$7FFFFFFF\nHeight=12px\n"
          "[Manual]\nManualWidth=99999\nManualHeight=-1\nManualDir=/nonexistent\n")
    write(t, "other-folders.ini",
          "[common]\nskindir=./Graphics/Skin\nGAMEWIDTH=0x200\n[FULLSCREEN]\nBackdropDir=Graphics/Backdrops/\n"
          "backdropfile=logo.bmp\n[image1]\nFILENAME=../Graphics/Skin/face.bmp\n[Image2]\nFilename=Graphics/Skin/segment.png\n")


def layout_seeds():
    t = "fuzz_window_layout"
    steps = [100, 125, 150, 200, 250, 300, 400]

    def header(width, height, zoom, fullscreen, drag=0):
        return struct.pack("<HHBB", width, height, steps.index(zoom), (1 if fullscreen else 0) | drag << 1)

    boxes = "".join(f"[Image{n}]\nFilename=absent.bmp\nLeft={n * 3}\nTop={n * 6}\nWidth={10 + n % 30}\nHeight={8 + n % 20}\n"
                    for n in range(1, 105))
    common = "[Common]\nGameWidth=317\nGameHeight=656\n"
    write(t, "windowed-1024x768-at-200.ini", header(1024, 768, 200, False, 0x25) + (common + boxes).encode())
    write(t, "windowed-wider-than-the-screen.ini", header(800, 600, 400, False) + b"[Common]\nGameWidth=1027\n" +
          boxes[:400].encode())
    write(t, "fullscreen-1920x1080-centred-at-150.ini",
          header(1920, 1080, 150, True) + (common + "[Fullscreen]\nGameOffsetX=Center\nGameOffsetY=40\n" + boxes).encode())
    write(t, "fullscreen-offsets-off-the-screen.ini",
          header(1024, 768, 300, True, 0x7F) + b"[Common]\nGameWidth=5000\n[Fullscreen]\nGameOffsetX=-9000\n"
          b"GameOffsetY=$7FFFFFFF\n[Image1]\nLeft=-2147483648\nTop=2147483647\nWidth=2147483647\nHeight=99\n")
    write(t, "one-pixel-screen-sides-zero.ini", header(1, 1, 400, False) + b"[Common]\nGameWidth=0\nGameHeight=-5\n")
    write(t, "header-only", header(65535, 65535, 400, True))


def ini_seeds():
    t = "fuzz_ini_values"
    write(t, "config-parts.ini",
          "[Common]\nSkinDir=Graphics\\Skin\\\nGameWidth=317\nGameHeight=$290\n[Fullscreen]\nBackdropFile=nil\n"
          "BgColor=$00281a12\nGameOffsetX=Center\nGameOffsetY=0\nLogoPosition=1\n[VideoMode]\nTranspColor=16711935\n"
          "[Manual]\nManualDir=Graphics/Manual/\nManualWidth=0x1E0\n[Image1]\nFilename=im_background.png\n"
          "Left=3\nTop=-3\nWidth=311\nHeight=650\n")
    write(t, "number-forms.ini",
          "[Image7]\nLeft=  42\nTop=+5\nWidth=-0x10\nHeight=$FFFFFFFF\n[Image8]\nLeft=2147483648\nTop=-2147483648\n"
          "Width=4294967295\nHeight=$100000000\n[Image9]\nLeft=12px\nTop=0x\nWidth=$\nHeight=- 1\n"
          "[Common]\nGameWidth=0X1f\nGameHeight=000000000000000000656\n")
    write(t, "names-and-lines.ini",
          "; a comment\nstray=above every section\n[ Common ]\n  skindir  =  /abs/dir//  \n[COMMON]\nSKINDIR=second\n"
          "[Fullscreen\nBackdropFile=NIL\nLogoFile=\n[]\n=empty key\n[Image104]\r\nFilename=nil\rLeft=1\r\n"
          "[Image1] trailing\nno equals sign\nFilename=a=b\n")
    write(t, "latin1-and-bom.ini", b"\xef\xbb\xbf[Common]\nSkinDir=caf\xe9\\\n[Fullscreen]\nBgColor=\xff\xfe\n"
          b"[Image2]\nFilename=\xc3\xa9t\xc3\xa9.png\nLeft=\xd9\xa1\n")
    write(t, "utf16.ini", "\ufeff[Common]\r\nGameWidth=400\r\n[Image3]\r\nFilename=\U0001F600.png\r\n".encode("utf-16-le"))
    write(t, "long-value.ini", "[Image5]\nFilename=" + "x" * 3000 + ".bmp\nLeft=" + "9" * 30 + "\n")


# ---- sounds -------------------------------------------------------------------------

def riff(chunks, form=b"WAVE", size=None):
    body = form + b"".join(kind + struct.pack("<I", len(data) if declared is None else declared) + data +
                           (b"\x00" if len(data) % 2 else b"")
                           for kind, data, declared in chunks)
    return b"RIFF" + struct.pack("<I", len(body) if size is None else size) + body


def fmt(tag, channels, rate, bits, block=None, extra=None):
    block = block if block is not None else channels * max(bits, 8) // 8
    data = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    if extra is not None:
        data += struct.pack("<H", len(extra)) + extra
    return data


def wav(tag, channels, rate, bits, frames, block=None, extra=None, data_declared=None, more=()):
    sample_bytes = max(bits, 8) // 8
    data = bytes((i * 7) & 0xFF for i in range(frames * channels * sample_bytes))
    return riff([(b"fmt ", fmt(tag, channels, rate, bits, block, extra), None), *more,
                 (b"data", data, data_declared)])


def wav_seeds():
    t = "fuzz_wav"
    write(t, "pcm16-mono-22050.wav", wav(1, 1, 22050, 16, 64))
    write(t, "pcm8-stereo-11025.wav", wav(1, 2, 11025, 8, 40))
    write(t, "pcm24-mono-44100.wav", wav(1, 1, 44100, 24, 20))
    write(t, "float32-stereo.wav", riff([(b"fmt ", fmt(3, 2, 48000, 32), None),
                                         (b"fact", struct.pack("<I", 8), None),
                                         (b"data", struct.pack("<16f", *[i / 16 for i in range(16)]), None)]))
    write(t, "mulaw.wav", wav(7, 1, 8000, 8, 50, extra=b""))
    write(t, "alaw.wav", wav(6, 1, 8000, 8, 50, extra=b""))
    # IMA ADPCM: 256-byte blocks of 505 frames, one channel.
    ima_block = struct.pack("<hBB", 0, 0, 0) + bytes((i * 17) & 0xFF for i in range(252))
    write(t, "ima-adpcm.wav", riff([(b"fmt ", fmt(0x11, 1, 22050, 4, block=256, extra=struct.pack("<H", 505)), None),
                                    (b"fact", struct.pack("<I", 505), None), (b"data", ima_block, None)]))
    # MS ADPCM: the seven standard coefficient pairs, 64-byte blocks.
    coefficients = [(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)]
    ms_extra = struct.pack("<HH", 116, len(coefficients)) + b"".join(struct.pack("<hh", a, b) for a, b in coefficients)
    ms_block = struct.pack("<Bhhh", 0, 16, 0, 0) + bytes((i * 5) & 0xFF for i in range(57))
    write(t, "ms-adpcm.wav", riff([(b"fmt ", fmt(2, 1, 22050, 4, block=64, extra=ms_extra), None),
                                   (b"data", ms_block, None)]))
    guid_pcm = struct.pack("<IHH", 1, 0, 0x10) + bytes.fromhex("800000aa00389b71")
    write(t, "extensible-pcm16.wav", wav(0xFFFE, 2, 22050, 16, 30, extra=struct.pack("<HI", 16, 3) + guid_pcm))
    write(t, "list-chunk-first.wav", wav(1, 1, 22050, 16, 16, more=[(b"LIST", b"INFOISFT\x05\x00\x00\x00ours\x00", None)]))
    write(t, "data-declares-4-gib.wav", wav(1, 1, 22050, 16, 8, data_declared=0xFFFFFFF0))
    write(t, "riff-declares-4-gib.wav", riff([(b"fmt ", fmt(1, 1, 22050, 16), None), (b"data", b"\0" * 32, None)],
                                             size=0xFFFFFFFF))
    write(t, "zero-rate-zero-channels.wav", wav(1, 0, 0, 16, 8))
    write(t, "truncated.wav", wav(1, 2, 44100, 16, 100)[:70])
    write(t, "rate-of-one-frame-per-second.wav", wav(1, 1, 1, 8, 2000))
    write(t, "headerless-wave.wav", wav(1, 1, 22050, 16, 8)[8:])
    # Other sound formats, which are not WAV files and are never decoded.
    write(t, "other-formats-magic.ogg", b"OggS\x00\x02" + b"\x00" * 20 + b"\x01\x1e\x01vorbis" + b"\x00" * 16)
    aiff_comm = struct.pack(">hIh", 1, 0x7FFFFFFF, 16) + b"\x40\x0d\xac\x44" + b"\x00" * 6
    aiff = b"AIFF" + b"COMM" + struct.pack(">I", len(aiff_comm)) + aiff_comm + b"SSND" + struct.pack(">III", 24, 0, 0) + b"\x00" * 16
    write(t, "aiff-declares-many-frames.aiff", b"FORM" + struct.pack(">I", len(aiff)) + aiff)
    write(t, "voc.voc", b"Creative Voice File\x1a\x1a\x00\x0a\x01\x29\x11" + b"\x01\x12\x00\x00\xa5\x00" + b"\x80" * 16 + b"\x00")
    streaminfo = struct.pack(">HH", 4096, 4096) + b"\x00" * 6 + bytes([0x00, 0x00, 0x10, 0x70, 0x00, 0x00, 0x00, 0x00]) + b"\x00" * 16
    write(t, "flac-streaminfo.flac", b"fLaC" + bytes([0x80, 0x00, 0x00, len(streaminfo)]) + streaminfo)


# ---- settings -----------------------------------------------------------------------

def settings_seeds():
    t = "fuzz_settings"
    write(t, "after-a-few-games.conf",
          "[General]\nFullscreenMode=0\nSplashScreen=1\nSoundMode=0\nKey1=2\nKey2=3\nKey3=4\nKey4=39\nKey5=40\n"
          "HiScore1=1230\nHiScore2=40\n")
    write(t, "hostile-values.conf",
          "[General]\nFullscreenMode=yes\nSplashScreen=2\nSoundMode=5\nKey1=0\nKey2=45\nKey3=-1\nKey4=44\nKey4=11\n"
          "Key5=$2C\nHiScore1=-5\nHiScore2=-2147483648\n")
    write(t, "duplicates-and-forms.conf",
          "[General]\nKey1=11\nKey2=11\nKey3=\"  11\"\nKey4=0x0B\nKey5=+11\nHiScore1=99999999999\n"
          "HiScore2=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x27)\nSoundMode=@ByteArray(1)\nFullscreenMode=1, 2\n"
          "Key%31=3\n[Other]\nKey2=40\n")
    write(t, "broken-header.conf", "[General\nKey1=44\n[General]\nKey2=\xff\xfe\nHiScore1=1\x002\n".encode("latin-1"))
    write(t, "windows-lines.conf", "\ufeff[General]\r\nKey1=43\r\nSplashScreen=0\r\nSoundMode=-1\r\n".encode("utf-8"))


# ---- kept games ---------------------------------------------------------------------

GAME_HEADER = ("# Quibbler (Orvane, Brisko) Simulator: a kept game\n"
               "format 1\nprogram 5.0\nplayed 2027-01-02T17:45:12\ngame {game}\nscore {score}\nmisses 3\n"
               "coin 0123456789abcdef\nhiscore 90\nhero-control no\nlatches {latches}\nheld {held}\n"
               "intervals 1 1 1 150 1 3100 50 1 30000\nmoves\n")


def game_record_seeds():
    t = "fuzz_game_record"
    moves = "".join(f"{1000 + 230 * i} {'press' if i % 2 == 0 else 'release'} {('left', 'right')[(i // 2) % 2]}\n"
                    for i in range(40))
    write(t, "busy-game-a.txt", GAME_HEADER.format(game="A", score=120, latches="none", held="none")
          + "0 press game-a\n130 release game-a\n" + moves + "10900 late 10897\n61230 end\n")
    write(t, "idle-game-b-crlf.txt", (GAME_HEADER.format(game="B", score=0, latches="time-left-right other-game",
                                                         held="left time")
                                      + "0 press game-b\n150 release game-b\n41230 end\n").replace("\n", "\r\n"))
    write(t, "newer-format.txt", GAME_HEADER.replace("format 1", "format 7").format(
        game="A", score=0, latches="none", held="none") + "0 press game-a\n5 end\n")
    write(t, "edited-moves.txt", GAME_HEADER.format(game="A", score=9999, latches="none", held="none")
          + "0 press game-a\n500 late 900\n400 press jump\n86400001 end\n")
# ---- command line -------------------------------------------------------------------

def command_line_seeds():
    """The arguments after the program's name, separated by NUL bytes."""
    t = "fuzz_command_line"

    def args(*items):
        return "\0".join(items)

    write(t, "help-and-version", args("--help", "-h", "-version"))
    write(t, "config-forms", args("--config", "my skins/blue/Config.ini", "-config=my skins/../my skins/blue/Config.ini"))
    write(t, "config-refused", args("--config", "folder", "--config=fifo", "-config", "/dev/null", "--config"))
    write(t, "qt-options", args("-platform", "offscreen", "--display", ":0", "-style=fusion", "--stylesheet", "a.qss",
                                "-reverse", "-qwindowgeometry", "10x10+0+0", "-geometry", "+1+1", "--nograb"))
    write(t, "qt-options-misused", args("--platform=xcb", "-reverse=1", "-display"))
    write(t, "unknown-and-escaped", args("--frobnicate=3", "-x", "--bad\nname\x1b[2J", "--", "--help", "extra"))
    write(t, "not-utf-8", b"--config\0\xff\xfe\xc3(\0-\x80")


def main():
    for target in ("fuzz_ini_values", "fuzz_skin_load", "fuzz_window_layout", "fuzz_picture", "fuzz_wav",
                   "fuzz_settings", "fuzz_command_line", "fuzz_game_record"):
        shutil.rmtree(os.path.join(CORPUS, target), ignore_errors=True)
    ini_seeds()
    skin_seeds()
    layout_seeds()
    picture_seeds()
    wav_seeds()
    settings_seeds()
    game_record_seeds()
    command_line_seeds()


if __name__ == "__main__":
    main()
