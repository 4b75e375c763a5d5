#!/usr/bin/env bash
# Regenerates every clip under assets/Audios/: the spoken letters in two
# voices, the interface effects and the result jingles.
#
# Every clip is written as 16-bit PCM, mono, 44100 Hz WAV so the game's own
# mixer can load them without conversion. The output is byte-for-byte the
# same on every run with the same espeak-ng and sox versions.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OUT="$ROOT/assets/Audios"
RATE=44100

# Letter index 0..8 -> letter. Consonants whose spoken names are hard to
# confuse; the crowd of letters that rhyme with B (D, E, G, P, V) stays out.
LETTERS=(C H K L Q R S T Y)
# The same letter names as a Japanese speaker says them. Given Latin letters,
# the ja voice switches to its English phonemes, so it gets katakana.
KANA=(シー エイチ ケー エル キュー アール エス ティー ワイ)
EN_VOICE=en-us
JP_VOICE=ja
# A little slower than espeak-ng's default 175 words a minute, for clarity.
SPEED=150

install_missing_tools() {
    local missing=()
    command -v espeak-ng >/dev/null 2>&1 || missing+=(espeak-ng)
    command -v sox >/dev/null 2>&1 || missing+=(sox)
    [[ ${#missing[@]} -eq 0 ]] && return 0

    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null 2>&1 || {
            echo "make_audio.sh: needs ${missing[*]}; install them or run as root" >&2
            exit 1
        }
        sudo=(sudo)
    fi
    echo "make_audio.sh: installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

install_missing_tools

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
STAGE="$WORK/stage"
mkdir -p "$STAGE"

# -R seeds the noise generators with a fixed value and -D turns dither off,
# so reruns produce identical files.
sx() { sox -D -R -V2 "$@"; }

FINAL=(-r "$RATE" -c 1 -b 16 -e signed-integer)
TMPFMT=(-r "$RATE" -c 1 -b 32 -e floating-point)
# Synthesis starts at the final rate; sox's null input is otherwise 48 kHz
# and the resampler clips full-scale tones. Sweeps below are linear (":"):
# this sox's exponential sweep of a triangle drifts far off centre.
NULLIN=(-r "$RATE" -c 1 -n)

# finish IN NAME PEAK_DB: writes the clip in its shipped format, normalised to
# the given peak so that effects stay quieter than the spoken letters.
finish() {
    sx "$1" "${FINAL[@]}" "$STAGE/$2.wav" norm "$3"
}

# tone OUT WAVE FREQ DUR [DELAY [GAIN_DB]]: a note with a 4 ms attack and a
# cubic decay over its whole length, which sounds like a struck bar rather
# than a switched-on oscillator.
tone() {
    local out=$1 wave=$2 freq=$3 dur=$4 delay=${5:-0} gain=${6:-0}
    sx "${NULLIN[@]}" "${TMPFMT[@]}" "$out" synth "$dur" "$wave" "$freq" \
        fade t 0.004 "$dur" "$dur" fade t 0 "$dur" "$dur" fade t 0 "$dur" "$dur" \
        gain "$gain" pad "$delay"
}

# bell OUT FREQ DUR [DELAY [GAIN_DB]]: a sine note with a faint, quicker
# octave partial, for chimes.
bell() {
    local out=$1 freq=$2 dur=$3 delay=${4:-0} gain=${5:-0}
    local octave
    octave=$(awk -v f="$freq" 'BEGIN { printf "%.2f", f * 2 }')
    tone "$WORK/b1.wav" sine "$freq" "$dur" "$delay" "$gain"
    tone "$WORK/b2.wav" sine "$octave" "$(awk -v d="$dur" 'BEGIN { printf "%.3f", d * 0.5 }')" "$delay" "$((gain - 12))"
    mix "$out" "$WORK/b1.wav" "$WORK/b2.wav"
}

# mix OUT IN...: sums the inputs, each scaled by 1/n so the sum cannot clip;
# finish restores the level.
mix() {
    local out=$1
    shift
    if [[ $# -eq 1 ]]; then
        cp "$1" "$out"
    else
        sx -m "$@" "${TMPFMT[@]}" "$out"
    fi
}

# --- Spoken letters ---------------------------------------------------------

# letter OUT VOICE TEXT: speaks TEXT, cuts the silence espeak-ng leaves at
# both ends (a letter must start the moment its cell lights) and levels it.
letter() {
    local name=$1 voice=$2 text=$3
    espeak-ng -v "$voice" -s "$SPEED" -w "$WORK/raw.wav" -- "$text"
    sx "$WORK/raw.wav" "${TMPFMT[@]}" "$WORK/trim.wav" rate -v "$RATE" norm -3 \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
    # Short fades keep the cut edges from clicking.
    sx "$WORK/trim.wav" "$WORK/edge.wav" fade q 0.003 -0 0.015
    finish "$WORK/edge.wav" "$name" -3
}

{
    echo "# Spoken letter clips: index, letter, then the exact espeak-ng input."
    echo "# LetterEn<index>.wav: espeak-ng -v $EN_VOICE -s $SPEED, input in the third column."
    echo "# LetterJp<index>.wav: espeak-ng -v $JP_VOICE -s $SPEED, input in the fourth column."
    echo "# index	letter	en	jp"
} >"$STAGE/letters.txt"

for i in "${!LETTERS[@]}"; do
    letter "LetterEn$i" "$EN_VOICE" "${LETTERS[$i]}"
    letter "LetterJp$i" "$JP_VOICE" "${KANA[$i]}"
    printf '%d\t%s\t%s\t%s\n' "$i" "${LETTERS[$i]}" "${LETTERS[$i]}" "${KANA[$i]}" >>"$STAGE/letters.txt"
done

# --- Interface effects ------------------------------------------------------

# BgmSwitch: a soft airy whoosh with a rising glint, heard on every screen
# and popup change, so it has to stay light.
sx "${NULLIN[@]}" "${TMPFMT[@]}" "$WORK/w1.wav" synth 0.22 pinknoise gain -6 \
    sinc 500-3500 fade h 0.08 0.22 0.14
sx "${NULLIN[@]}" "${TMPFMT[@]}" "$WORK/w2.wav" synth 0.14 sine 620:1240 \
    fade t 0.01 0.14 0.14 fade t 0 0.14 0.14 gain -8 pad 0.03
mix "$WORK/switch.wav" "$WORK/w1.wav" "$WORK/w2.wav"
finish "$WORK/switch.wav" BgmSwitch -12

# SfxClick: a short wooden tap.
tone "$WORK/c1.wav" sine 1400 0.04
tone "$WORK/c2.wav" triangle 2800 0.02 0 -10
mix "$WORK/click.wav" "$WORK/c1.wav" "$WORK/c2.wav"
finish "$WORK/click.wav" SfxClick -9

# SfxPop: a quick upward blip, like a bubble.
sx "${NULLIN[@]}" "${TMPFMT[@]}" "$WORK/pop.wav" synth 0.09 sine 350:1100 \
    fade t 0.003 0.09 0.09 fade t 0 0.09 0.09
finish "$WORK/pop.wav" SfxPop -8

# SfxCorrect: two bright bell notes a fifth apart.
bell "$WORK/k1.wav" 1046.5 0.30
bell "$WORK/k2.wav" 1568.0 0.32 0.08
mix "$WORK/correct.wav" "$WORK/k1.wav" "$WORK/k2.wav"
finish "$WORK/correct.wav" SfxCorrect -7

# SfxWrong: a low, muffled downward tone; it should inform, not scold.
sx "${NULLIN[@]}" "${TMPFMT[@]}" "$WORK/wrong.wav" synth 0.26 triangle 233:196 \
    sinc -1000 fade q 0.01 0.26 0.22 fade t 0 0.26 0.26
finish "$WORK/wrong.wav" SfxWrong -9

# SfxTimer: a tick-tock for a missed match. It sounds together with the next
# letter, so it stays short and away from the voice's loudest band.
tone "$WORK/t1.wav" sine 1760 0.06
tone "$WORK/t2.wav" sine 1320 0.07 0.11
mix "$WORK/timer.wav" "$WORK/t1.wav" "$WORK/t2.wav"
finish "$WORK/timer.wav" SfxTimer -9

# SfxSwipe: a faint swish. The game plays it at double pitch on every slider
# step, so it is authored an octave low and very quiet.
sx "${NULLIN[@]}" "${TMPFMT[@]}" "$WORK/s1.wav" synth 0.12 whitenoise gain -6 \
    sinc 700-2400 fade h 0.04 0.12 0.08
sx "${NULLIN[@]}" "${TMPFMT[@]}" "$WORK/s2.wav" synth 0.12 sine 500:800 \
    fade h 0.03 0.12 0.09 gain -10
mix "$WORK/swipe.wav" "$WORK/s1.wav" "$WORK/s2.wav"
finish "$WORK/swipe.wav" SfxSwipe -14

# --- Result jingles ---------------------------------------------------------

# jingle OUT TOTAL_DUR NOTE...: each NOTE is WAVE:FREQ:DUR:DELAY:GAIN_DB. A
# touch of room reverb and a tail fade round the notes off.
jingle() {
    local out=$1 total=$2
    shift 2
    local parts=() n=0 spec wave freq dur delay gain
    for spec in "$@"; do
        IFS=: read -r wave freq dur delay gain <<<"$spec"
        n=$((n + 1))
        if [[ $wave == bell ]]; then
            bell "$WORK/j$n.wav" "$freq" "$dur" "$delay" "$gain"
        else
            # Only the lowest harmonics of a triangle are kept: warm, not buzzy.
            tone "$WORK/jt.wav" "$wave" "$freq" "$dur" "$delay" "$gain"
            sx "$WORK/jt.wav" "$WORK/j$n.wav" sinc -1600
        fi
        parts+=("$WORK/j$n.wav")
    done
    mix "$WORK/jmix.wav" "${parts[@]}"
    sx "$WORK/jmix.wav" "$WORK/jrev.wav" gain -6 pad 0 1 reverb 30 60 40
    sx "$WORK/jrev.wav" "$out" trim 0 "$total" fade t 0 -0 0.25
}

# Result_Win: a rising major arpeggio landing on a bright chord.
jingle "$WORK/win.wav" 1.6 \
    bell:523.25:0.45:0:0 \
    bell:659.26:0.45:0.11:0 \
    bell:783.99:0.45:0.22:0 \
    bell:1046.5:1.10:0.33:0 \
    bell:1318.5:1.00:0.33:-6 \
    triangle:261.63:1.00:0.33:-10
finish "$WORK/win.wav" Result_Win -5

# Result_Lose: three soft falling notes into a minor chord, warm not harsh.
jingle "$WORK/lose.wav" 1.5 \
    triangle:392.00:0.50:0:0 \
    triangle:311.13:0.50:0.20:0 \
    triangle:261.63:1.00:0.40:0 \
    sine:155.56:0.90:0.40:-8 \
    sine:130.81:0.90:0.40:-6
finish "$WORK/lose.wav" Result_Lose -6

# Result_Neutral: a calm two-note ding-dong that neither rises nor falls far.
jingle "$WORK/neutral.wav" 1.2 \
    bell:659.26:0.60:0:0 \
    bell:783.99:0.85:0.18:0 \
    bell:523.25:0.80:0.18:-8
finish "$WORK/neutral.wav" Result_Neutral -6

# Replace the shipped clips only once every one of them has been made.
mkdir -p "$OUT"
cp "$STAGE"/* "$OUT"/
echo "make_audio.sh: wrote $(find "$STAGE" -name '*.wav' | wc -l) clips to $OUT" >&2
