// Turning the files of a template just opened into a new project.
#pragma once

namespace tvu::game {
class Session;
}

namespace tvu::origin {

// Rewrites the settings for the new project (`request` as the home screen's
// new-project request, `projectId`, the creation time `at`), and, when
// `origin` is a JSON object with a valid "kind", records the template's
// tracked files by hash under "meta"."origin" and keeps its scripts under
// ".origin/". Then draws the starter art and adds the mechanics ("include")
// the request asks for, as one undo step. False, changing nothing, for an origin that is given but not valid or
// a request whose art cannot be made.
bool start(game::Session& session, const char* request, const char* projectId, const char* at, const char* origin);

}  // namespace tvu::origin
