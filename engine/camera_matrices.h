// The main camera and the matrices made from it: the view (with shake), the
// projection the draw list carries, and the overlay projection that maps view
// space to screen pixels for picking and editor overlays.
#pragma once

#include "engine/engine_records.h"
#include "engine/entity_id.h"
#include "engine/render_resources.h"

class World;
struct TvCameraData;

// The camera component of the entity with the lowest index, or null; `entity` gets that entity.
const TvCameraData* tvMainCamera(const World& world, TvEntityId* entity = nullptr);

// World to camera: the inverse of the camera's world matrix, moved by its shake.
TvMatrix4 tv_main_camera_view_matrix(const World& world, const EntityTransformRes& transformRes);
// Camera to clip space for a screen of this size; without a camera, world units are
// screen pixels with the origin at the top left and y growing downwards.
TvMatrix4 tvMainCameraProjection(const World& world, TvVector2i screen);
// View space to screen pixels: the identity without a camera.
TvMatrix4 tv_main_camera_overlay_projection_matrix(const World& world, TvVector2i screenSize);
