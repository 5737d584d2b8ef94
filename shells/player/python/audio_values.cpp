// The `Music` and `Sound` values: an asset by name, which must exist when the value
// is made, with its playback settings.
#include <algorithm>
#include <string>

#include "engine/audio_format.h"
#include "engine/engine.h"
#include "engine/saturating.h"
#include "platform/python/argument_parsing.h"
#include "shells/player/python/argument_conversions.h"
#include "shells/player/python/component_values.h"
#include "shells/player/python/number_conversions.h"
#include "shells/player/python/record_types.h"

namespace {

// The longest delay a sound takes, in seconds.
constexpr double kLongestDelaySeconds = 3600.0;

// The settings both kinds share. False with the exception pending.
template <typename Value>
bool readSettings(PyObject* keywords, Value* value) {
  if (PyObject* volume = givenKeyword(keywords, "volume");
      volume && !python_binding::float32Argument(volume, &value->volume)) {
    return false;
  }
  if (PyObject* pan = givenKeyword(keywords, "pan"); pan && !python_binding::float32Argument(pan, &value->pan)) {
    return false;
  }
  if (PyObject* loop = givenKeyword(keywords, "loop")) {
    const int truth = PyObject_IsTrue(loop);
    if (truth < 0) return false;
    value->loop = static_cast<std::uint8_t>(truth);
  }
  return true;
}

// The one positional name, interned; false with the exception pending.
bool assetName(PyObject* args, const char* kind, std::string_view* name, std::uint32_t* id) {
  if (PyTuple_GET_SIZE(args) > 1) {
    raise(PyExc_TypeError, "expected at most 1 positional argument");
    return false;
  }
  PyObject* given = PyTuple_GET_SIZE(args) == 1 ? PyTuple_GET_ITEM(args, 0) : nullptr;
  if (!given || given == Py_None) {
    raise(PyExc_ValueError, std::string(kind) + " must have a file");
    return false;
  }
  return tavlo_python::textArgument(given, kind, name) && internedName(*name, id);
}

PyObject* makeMusic(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  static constexpr const char* kKnown[] = {"volume", "pan", "loop"};
  std::string_view name;
  std::uint32_t id = 0;
  if (!assetName(args, "Music", &name, &id) || !knownKeywords(keywords, kKnown, "Music")) return nullptr;
  const TvMusicInfo* music = tv_current_engine->getMusic(id);
  if (!music || music->bytes.empty()) {
    return raise(PyExc_ValueError, "Music '" + std::string(name) +
                                       "' not found. Use the asset name without its extension (.ogg, .mid, .mod, "
                                       ".xm, .it, .s3m).");
  }
  MusicValue value;
  value.name = std::string(name);
  if (!readSettings(keywords, &value)) return nullptr;
  return newRecordObject(type, std::move(value));
}

PyObject* makeSound(PyTypeObject* type, PyObject* args, PyObject* keywords) {
  static constexpr const char* kKnown[] = {"volume", "pan", "loop", "delay"};
  std::string_view name;
  std::uint32_t id = 0;
  if (!assetName(args, "Sound", &name, &id) || !knownKeywords(keywords, kKnown, "Sound")) return nullptr;
  const WavData* sound = tv_current_engine->getSound(id);
  // A file that loaded holds a channel even with no samples: it plays as silence.
  if (!sound || sound->channels == 0) {
    return raise(PyExc_ValueError,
                 "Sound '" + std::string(name) + "' not found. For sounds inside a sound bank, use 'bank/sound'.");
  }
  SoundValue value;
  value.name = std::string(name);
  if (!readSettings(keywords, &value)) return nullptr;
  if (PyObject* delay = givenKeyword(keywords, "delay")) {
    double seconds = 0;
    if (!python_binding::numberArgument(delay, &seconds)) return nullptr;
    // The engine holds every sound at the device's rate, so a delay is that many seconds of it.
    const double rate = sound->sampleRate != 0 ? sound->sampleRate : kAudioSampleRate;
    value.delayFrames = tvToUint32(std::clamp(seconds, 0.0, kLongestDelaySeconds) * rate);
  }
  return newRecordObject(type, std::move(value));
}

PyTypeObject musicClass = recordTypeRecord<MusicValue>("tavlo.Music", makeMusic);
PyTypeObject soundClass = recordTypeRecord<SoundValue>("tavlo.Sound", makeSound);

}  // namespace

PyTypeObject* musicType() { return tavlo_python::readyStaticType(musicClass) ? &musicClass : nullptr; }
PyTypeObject* soundType() { return tavlo_python::readyStaticType(soundClass) ? &soundClass : nullptr; }

const MusicValue* musicOf(PyObject* value) { return recordOf<MusicValue>(value, musicClass); }
const SoundValue* soundOf(PyObject* value) { return recordOf<SoundValue>(value, soundClass); }
