"""Sounds: effects and music loops synthesised with sox, voice lines spoken by espeak-ng, all
encoded to MP3 by lame with fixed tags, so the same recipe always gives the same bytes."""

import re

from .errors import PackError
from .run import run_tool

RATE = 44100
# -R seeds sox's noise and dither generators with a fixed number; -D leaves dither out entirely.
SOX = ["sox", "-R", "-D"]
# espeak-ng leaves silence at both ends: cut it (reversing to reach the tail) before padding evenly.
VOICE_TRIM = ["silence", 1, 0.02, "0.5%", "reverse", "silence", 1, 0.02, "0.5%", "reverse"]
NOTE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
SEMITONE = {"c": -9, "d": -7, "e": -5, "f": -4, "g": -2, "a": 0, "b": 2}


def note_hz(name):
    """Frequency of a note such as "A4" (440 Hz), "C#5" or "Eb3", in equal temperament."""
    m = NOTE.match(name)
    if not m:
        raise PackError(f"not a note: {name!r}")
    letter, accidental, octave = m.groups()
    steps = SEMITONE[letter.lower()] + {"#": 1, "b": -1, "": 0}[accidental] + (int(octave) - 4) * 12
    return 440.0 * 2.0 ** (steps / 12.0)


def _chained(chains):
    """sox arguments that run each synth chain in turn into one output, ":" between them."""
    args = []
    for i, chain in enumerate(chains):
        if i:
            args.append(":")
        args.extend(str(a) for a in chain)
    return args


def _synthesise(chains, out_wav):
    run_tool(SOX + ["-n", "-r", str(RATE), "-c", "1", "-b", "16", str(out_wav)] + _chained(chains))


def _apply(in_wavs, out_wav, effects, mix=False):
    args = SOX + (["-m"] if mix else []) + [str(w) for w in in_wavs] + [str(out_wav)]
    run_tool(args + [str(e) for e in effects])


def encode_mp3(wav, out_path, title, bitrate):
    """Mono CBR MP3 with an ID3v2 tag holding only fixed texts: no date, no encoder timestamp."""
    run_tool(["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", str(bitrate),
              "--add-id3v2", "--id3v2-only", "--tt", title, "--ta", "Beauty Salon",
              str(wav), str(out_path)])


def make_effect(recipe, out_path, tmp):
    """An effect: raw sox synth chains played one after the other, then the recipe's effects."""
    chains = recipe.get("chains")
    if not chains:
        raise PackError(f"{recipe['to']}: an effect needs \"chains\"")
    raw, done = tmp / "raw.wav", tmp / "done.wav"
    _synthesise(chains, raw)
    _apply([raw], done, recipe.get("effects", []))
    encode_mp3(done, out_path, out_path.stem, recipe.get("bitrate", 64))


def _part_chains(part, beat, where):
    """One sox chain per note of a part: "E5:0.5" is E5 for half a beat, "r:1" a rest of one beat,
    a bare "C3" one beat; "|" marks a bar and is skipped."""
    wave = part.get("wave", "sine")
    attack, release = part.get("envelope", [0.005, 0.05])
    extra = [str(e) for e in part.get("note_effects", [])]
    chains = []
    for token in part["notes"].split():
        if token == "|":
            continue
        name, _, beats = token.partition(":")
        try:
            length = round(float(beats or 1) * beat, 6)
        except ValueError:
            raise PackError(f"{where}: bad note length in {token!r}")
        if name == "r":
            chains.append(["synth", length, "sine", 0])
            continue
        # "x" is a hit of a noise wave, which has no pitch.
        pitch = [] if name == "x" else [round(note_hz(name), 3)]
        fade_out = min(release, length / 2)
        chains.append(["synth", length, wave] + pitch + extra +
                      ["fade", "t", attack, length, fade_out, "gain", part.get("gain", 0)])
    return chains


def make_music(recipe, out_path, tmp):
    """A music loop: parts written in note names at a tempo, each synthesised, then mixed."""
    where = recipe["to"]
    beat = 60.0 / float(recipe["tempo"])
    parts = recipe.get("parts")
    if not parts:
        raise PackError(f"{where}: music needs \"parts\"")
    wavs = []
    lengths = set()
    for i, part in enumerate(parts):
        wav = tmp / f"part{i}.wav"
        chains = _part_chains(part, beat, where)
        _synthesise(chains, wav)
        wavs.append(wav)
        lengths.add(round(sum(c[1] for c in chains), 3))
    if len(lengths) != 1:
        raise PackError(f"{where}: the parts last {sorted(lengths)} s; a loop needs them equal")
    done = tmp / "done.wav"
    _apply(wavs, done, recipe.get("effects", []), mix=len(wavs) > 1)
    encode_mp3(done, out_path, out_path.stem, recipe.get("bitrate", 96))


def make_voice(text, voice, recipe, out_path, tmp):
    """A voice line: espeak-ng says the text, sox evens out its loudness and pads its ends."""
    raw, done = tmp / "raw.wav", tmp / "done.wav"
    run_tool(["espeak-ng", "-v", voice["voice"], "-p", str(voice.get("pitch", 50)),
              "-s", str(voice.get("speed", 160)), "-w", str(raw), text])
    _apply([raw], done, ["rate", RATE] + VOICE_TRIM + recipe.get("effects", ["gain", "-n", -1, "pad", 0.05, 0.15]))
    encode_mp3(done, out_path, out_path.stem, recipe.get("bitrate", 64))
