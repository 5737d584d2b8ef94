// The `SoundComponent`, `MusicComponent`, `MusicChannels` and `MusicChannel` views:
// a sound's and a music's settings and play position, the music decoder's beat
// clock and tempo, and the volume of each of its channels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/saturating.h"
#include "engine/wav_data.h"
#include "shells/player/python/component_views.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/view_object.h"

using tavlo_python::PyRef;

namespace {

// Maps attribute access on script objects onto the engine's sound and music data. A view is made
// from an entity id, and a channel from an index as well, so each access finds the component or
// decoder afresh and a view may outlive what it shows. Reads and writes first check the name
// against a list; other names go to Python's generic lookup or to refuseAttribute. A missing
// component or track gives None or a dropped write, not an exception. Sound values are computed
// from the sample data, while music shares its work between the component and the decoder.
constexpr int kTicksPerSecond = 30;
constexpr double kLowestPan = -1.0;
constexpr double kHighestPan = 1.0;

bool isOneOf(const char* text, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* name) { return named(text, name); });
}

// A pan of 3 becomes 1 and one of -1.5 becomes -1.
double clampPan(double value) { return std::clamp(value, kLowestPan, kHighestPan); }
// -0.5 becomes 0. With 0.0 as the first argument a NaN also comes out as 0, since 0.0 < NaN is
// false.
double atLeastZero(double value) { return std::max(0.0, value); }

// --- Sound -------------------------------------------------------------------------

// The sound component and its samples, or nothing after the warning for what is missing.
struct SoundParts {
  // Points into the world's sound map, so it holds only while that entry stays there; use it
  // within one access and don't keep it.
  TvSoundData* component = nullptr;
  // Kept as a double so that dividing a frame count by it keeps the fraction.
  double rate = 0;
  // Counted per channel: 88200 samples in 2 channels are 44100 frames.
  std::uint64_t frames = 0;
};

// Fills `parts` only when it returns true. Callers divide by the rate without checking it, relying
// on the refusal of a zero rate here.
bool soundParts(Engine& engine, TvEntityId id, SoundParts* parts) {
  const auto found = engine.world.sounds.find(id);
  if (found == engine.world.sounds.end()) {
    logWarning(engine, id, "Entity has no sound attached.");
    return false;
  }
  const WavData* sound = engine.getSound(found->second.sound);
  if (!sound || sound->channels == 0 || sound->sampleRate == 0) {
    logWarning(engine, id, "Sound does not exist or is invalid.");
    return false;
  }
  parts->component = &found->second;
  parts->rate = sound->sampleRate;
  parts->frames = sound->samples.size() / sound->channels;
  return true;
}

// The read-only names belong in this list too: a write to one must get past this test to reach its
// own message in writeSound.
bool isSoundName(const char* text) {
  return isOneOf(text, {"delay", "duration", "finished", "loop", "pan", "time", "volume"});
}

// The name is checked before the engine is asked for, so looking up some other attribute neither
// needs an engine nor logs a warning.
PyObject* readSound(PyObject* self, PyObject* name) {
  const char* text = viewAttributeName(name);
  if (!isSoundName(text)) return PyObject_GenericGetAttr(self, name);
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  SoundParts parts;
  if (!soundParts(*engine, viewEntity(self), &parts)) Py_RETURN_NONE;
  const TvSoundData& sound = *parts.component;
  // Delay and position are stored in frames and read in seconds: 22050 frames at 44100 Hz read as
  // 0.5.
  if (named(text, "delay")) return PyFloat_FromDouble(sound.delay / parts.rate);
  if (named(text, "duration")) return PyFloat_FromDouble(static_cast<double>(parts.frames) / parts.rate);
  if (named(text, "finished")) return PyBool_FromLong(sound.finished != 0);
  if (named(text, "loop")) return PyBool_FromLong(sound.loop != 0);
  if (named(text, "pan")) return python_binding::float32Result(sound.pan).release();
  if (named(text, "time")) return PyFloat_FromDouble(sound.position / parts.rate);
  // Only `volume` is left, as isSoundName let in seven names and six are handled above. A name
  // added to the list needs its own branch before this line.
  return python_binding::float32Result(sound.volume).release();
}

// Returns 0 when the write is done or dropped with a log line, and -1 with an exception pending. A
// null `value` is Python's way of asking for a deletion, which is refused.
int writeSound(PyObject* self, PyObject* name, PyObject* value) {
  const char* text = viewAttributeName(name);
  if (!value || !isSoundName(text)) return refuseAttribute(self, name);
  Engine* engine = python_binding::currentEngine();
  if (!engine) return -1;
  const TvEntityId id = viewEntity(self);
  SoundParts parts;
  if (!soundParts(*engine, id, &parts)) return 0;
  // Logged rather than raised, so the script carries on after the line. This stands before the
  // number conversion, so the value's type doesn't matter.
  if (named(text, "duration") || named(text, "finished")) {
    logError(*engine, id, (std::string("sound.") + text + " is read only.").c_str());
    return 0;
  }
  if (named(text, "loop")) {
    // Compared by identity: only True itself turns looping on, and a truthy value such as 1 turns
    // it off.
    parts.component->loop = value == Py_True ? 1 : 0;
    return 0;
  }
  double number = 0;
  if (!python_binding::numberArgument(value, &number)) return -1;
  TvSoundData& sound = *parts.component;
  if (named(text, "delay")) {
    sound.delay = tvToUint32(parts.rate * atLeastZero(number));
  } else if (named(text, "pan")) {
    sound.pan = static_cast<float>(clampPan(number));
  } else if (named(text, "time")) {
    const std::uint32_t position = tvToUint32(parts.rate * atLeastZero(number));
    // Held to the end of the sound: 5 seconds asked of a 2 second sound at 44100 Hz is 220500,
    // stored as 88200. Comparing in 64 bits keeps a large frame count whole, and the result fits
    // 32 bits because it is no greater than `position`.
    sound.position = static_cast<std::uint32_t>(std::min<std::uint64_t>(parts.frames, position));
    // A seek revives a sound that had played out; without this `finished` would still read True
    // after moving back.
    sound.finished = 0;
  } else {
    sound.volume = static_cast<float>(atLeastZero(number));
  }
  return 0;
}

PyTypeObject soundViewClass = viewTypeRecord("tavlo.SoundComponent", readSound, writeSound);

// --- Music -------------------------------------------------------------------------

// The music component and its decoder, or nothing after the warning for what is missing.
bool musicParts(Engine& engine, TvEntityId id, TvMusicData** component, TvMusicDecoder** decoder) {
  const auto found = engine.world.musics.find(id);
  if (found == engine.world.musics.end()) {
    logWarning(engine, id, "Entity has no music attached.");
    return false;
  }
  *decoder = engine.getMusicDecoder(id);
  // On this path `*decoder` is null and `*component` is untouched, so callers may use the two only
  // after true.
  if (!*decoder) {
    logWarning(engine, id, "Music does not exist or is invalid.");
    return false;
  }
  *component = &found->second;
  return true;
}

bool isMusicName(const char* text) {
  return isOneOf(text, {"bar", "beat", "beats_per_bar", "bpm", "channels", "duration", "finished", "frames_to_beat",
                        "loop", "pan", "phase", "tempo", "time", "volume"});
}

// The beat clock, duration and tempo come from the decoder; loop, pan, volume, position and the
// finished flag come from the component. Both must exist for any of them, so even `pan` reads as
// None without a decoder.
PyObject* readMusic(PyObject* self, PyObject* name) {
  const char* text = viewAttributeName(name);
  if (!isMusicName(text)) return PyObject_GenericGetAttr(self, name);
  Engine* engine = python_binding::currentEngine();
  if (!engine) return nullptr;
  TvMusicData* music = nullptr;
  TvMusicDecoder* decoder = nullptr;
  if (!musicParts(*engine, viewEntity(self), &music, &decoder)) Py_RETURN_NONE;
  if (named(text, "bar")) return PyLong_FromLong(decoder->bar());
  if (named(text, "beat")) return PyLong_FromLong(decoder->beat());
  if (named(text, "beats_per_bar")) return PyLong_FromLong(decoder->beatsPerBar());
  if (named(text, "bpm")) return PyLong_FromLong(decoder->bpm());
  // A new view on the same entity, not a list: its length and volumes are looked up when the
  // script uses them.
  if (named(text, "channels")) return newMusicChannelsView(viewEntity(self)).release();
  if (named(text, "duration")) return python_binding::float32Result(decoder->duration()).release();
  if (named(text, "finished")) return PyBool_FromLong(music->finished != 0);
  if (named(text, "frames_to_beat")) return PyLong_FromLong(decoder->framesToBeat(kTicksPerSecond));
  if (named(text, "loop")) return PyBool_FromLong(music->loop != 0);
  if (named(text, "pan")) return python_binding::float32Result(music->pan).release();
  if (named(text, "phase")) return python_binding::float32Result(decoder->phase()).release();
  if (named(text, "tempo")) return python_binding::float32Result(decoder->tempo()).release();
  if (named(text, "time")) {
    // A decoder without a rate has played no time.
    const int rate = decoder->sampleRate();
    // Divided as doubles, so 66150 frames at 44100 Hz read as 1.5.
    return PyFloat_FromDouble(rate == 0 ? 0.0 : static_cast<double>(music->position) / rate);
  }
  return python_binding::float32Result(music->volume).release();
}

// A beat or bar to seek to, held to the decoder's int.
bool seekArgument(PyObject* value, int* target) {
  // Read as 64 bits first, so that 3000000000 is held to 2147483647 instead of changing value in
  // the cast. Negative targets pass on to the decoder.
  std::int64_t number = 0;
  if (!python_binding::smallIntArgument(value, &number)) return false;
  *target = static_cast<int>(std::clamp<std::int64_t>(number, INT32_MIN, INT32_MAX));
  return true;
}

int writeMusic(PyObject* self, PyObject* name, PyObject* value) {
  const char* text = viewAttributeName(name);
  if (!value || !isMusicName(text)) return refuseAttribute(self, name);
  Engine* engine = python_binding::currentEngine();
  if (!engine) return -1;
  const TvEntityId id = viewEntity(self);
  TvMusicData* music = nullptr;
  TvMusicDecoder* decoder = nullptr;
  if (!musicParts(*engine, id, &music, &decoder)) return 0;
  if (named(text, "loop")) {
    music->loop = value == Py_True ? 1 : 0;
    return 0;
  }
  if (named(text, "bar") || named(text, "beat")) {
    int target = 0;
    if (!seekArgument(value, &target)) return -1;
    // Fetched again after the conversion, so the seek goes to the decoder the engine has at this
    // point, or is dropped with a warning if there is none.
    if (!musicParts(*engine, id, &music, &decoder)) return 0;
    named(text, "bar") ? decoder->seekBar(target) : decoder->seekBeat(target);
    return 0;
  }
  // `time` is among the names refused here, unlike a sound's: a script moves the music through
  // `bar` or `beat`.
  if (!named(text, "pan") && !named(text, "tempo") && !named(text, "volume")) {
    logError(*engine, id, (std::string("music.") + text + " is read only.").c_str());
    return 0;
  }
  double number = 0;
  if (!python_binding::numberArgument(value, &number)) return -1;
  if (named(text, "pan")) {
    music->pan = static_cast<float>(clampPan(number));
  } else if (named(text, "volume")) {
    music->volume = static_cast<float>(atLeastZero(number));
  } else {
    // The tempo is handed over as given, while pan and volume are brought into range and stored in
    // the component.
    decoder->setTempo(static_cast<float>(number));
  }
  return 0;
}

PyTypeObject musicViewClass = viewTypeRecord("tavlo.MusicComponent", readMusic, writeMusic);

// --- Channels ----------------------------------------------------------------------

TvMusicDecoder* decoderOf(TvEntityId id) {
  Engine* engine = python_binding::currentEngine();
  if (!engine) {
    // Callers report a missing engine as a plain 0 or None, and Python treats a normal result with
    // an exception still pending as an error.
    PyErr_Clear();
    return nullptr;
  }
  return engine->getMusicDecoder(id);
}

// Serves both len() and the bounds check in channelAt. A negative length would mean a raised
// exception to Python, hence the floor of 0.
Py_ssize_t channelCount(PyObject* self) {
  TvMusicDecoder* decoder = decoderOf(viewEntity(self));
  return decoder ? std::max(0, decoder->channelCount()) : 0;
}

PyTypeObject channelClass = [] {
  auto read = [](PyObject* self, PyObject* name) -> PyObject* {
    const char* text = viewAttributeName(name);
    // Answered from the view itself, so it works even when the track is gone.
    if (named(text, "index")) return PyLong_FromLongLong(viewIndex(self));
    if (!named(text, "volume")) return PyObject_GenericGetAttr(self, name);
    TvMusicDecoder* decoder = decoderOf(viewEntity(self));
    const std::int64_t index = viewIndex(self);
    // The track may have changed since the channel was chosen.
    if (!decoder || index >= decoder->channelCount()) Py_RETURN_NONE;
    return python_binding::float32Result(decoder->channelVolume(static_cast<int>(index))).release();
  };
  auto write = [](PyObject* self, PyObject* name, PyObject* value) -> int {
    const char* text = viewAttributeName(name);
    if (named(text, "index")) {
      // Tested before the null check on `value`, so deleting the index gets this message too.
      PyErr_SetString(PyExc_ValueError, "music channel index is read only");
      return -1;
    }
    if (!value || !named(text, "volume")) return refuseAttribute(self, name);
    float volume = 0;
    // Converted before the decoder is looked up: a value of the wrong type raises even if the
    // channel no longer exists.
    if (!python_binding::float32Argument(value, &volume)) return -1;
    TvMusicDecoder* decoder = decoderOf(viewEntity(self));
    const std::int64_t index = viewIndex(self);
    // A channel the current track lacks is skipped without a message. The comparison also ensures
    // that the index fits the int it is cast to.
    if (decoder && index < decoder->channelCount()) decoder->setChannelVolume(static_cast<int>(index), volume);
    return 0;
  };
  return viewTypeRecord("tavlo.MusicChannel", read, write);
}();

PyObject* channelAt(PyObject* self, PyObject* key) {
  std::int64_t asked = 0;
  if (!python_binding::smallIntArgument(key, &asked)) return nullptr;
  const Py_ssize_t count = channelCount(self);
  // Negative keys count from the end: with 4 channels, -1 becomes 3, while -5 becomes -1 and is
  // refused below. The message shows the key as asked.
  const std::int64_t index = asked < 0 ? asked + count : asked;
  if (index < 0 || index >= count) {
    PyErr_Format(PyExc_IndexError, "music channel %lld out of range, this track has %lld",
                 static_cast<long long>(asked), static_cast<long long>(count));
    return nullptr;
  }
  return newViewObject(channelClass, viewEntity(self), index).release();
}

// Without this slot function Python would give its own general error; this one tells the script
// what to write instead. Deleting a channel lands here as well.
int assignChannel(PyObject*, PyObject*, PyObject*) {
  PyErr_SetString(PyExc_TypeError, "assign to music.channels[i].volume, not to music.channels[i]");
  return -1;
}

// In the order Python expects: length, subscript, assignment. The type keeps a pointer to this
// table, so it must live as long as the type.
PyMappingMethods channelsMapping = {channelCount, channelAt, assignChannel};

PyTypeObject channelsClass = [] {
  PyTypeObject type = viewTypeRecord("tavlo.MusicChannels", nullptr, nullptr);
  type.tp_as_mapping = &channelsMapping;
  return type;
}();

}  // namespace

// None of these three checks that the component exists; that happens at each access, so a view may
// be made before the sound or music is attached.
PyRef newSoundView(TvEntityId id) { return newViewObject(soundViewClass, id); }
PyRef newMusicView(TvEntityId id) { return newViewObject(musicViewClass, id); }
PyRef newMusicChannelsView(TvEntityId id) { return newViewObject(channelsClass, id); }
