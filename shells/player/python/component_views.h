// The views that an entity's component attributes give: each is a new object on the
// entity's id through which a script reads and changes that component.
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "platform/python/python_api.h"

// `Body` (move only); `CameraComponent` (zoom, shake, flash); `Map` (flags, set, hit).
tavlo_python::PyRef newBodyView(TvEntityId id);
tavlo_python::PyRef newCameraView(TvEntityId id);
tavlo_python::PyRef newMapView(TvEntityId id);
// `SoundComponent`; `MusicComponent` with its `MusicChannels`.
tavlo_python::PyRef newSoundView(TvEntityId id);
tavlo_python::PyRef newMusicView(TvEntityId id);
tavlo_python::PyRef newMusicChannelsView(TvEntityId id);
// `TextComponent`; `Animation` (the sprite animation); `Children`.
tavlo_python::PyRef newTextView(TvEntityId id);
tavlo_python::PyRef newAnimationView(TvEntityId id);
tavlo_python::PyRef newChildrenView(TvEntityId id);
// `Tweens` and `Animations`, whose one method cancels them.
tavlo_python::PyRef newTweensView(TvEntityId id);
tavlo_python::PyRef newAnimationsView(TvEntityId id);
// The mesh view, also named `Mesh`.
tavlo_python::PyRef newMeshView(TvEntityId id);

// The `TileCollision` a tile-collision hook receives, and refilling it for the next hit.
tavlo_python::PyRef newTileCollision();
void setTileCollision(PyObject* collision, std::int32_t row, std::int32_t column, std::int32_t tag);

// Whether `name` is an `Entity` attribute read as a view, and its value: the view, or
// None where the entity lacks the component and the attribute says so.
bool readsComponentView(PyObject* name);
PyObject* readComponentView(Engine& engine, TvEntityId id, PyObject* name);
