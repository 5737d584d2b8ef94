// The localised words the kit's own controls show.
#pragma once

namespace tvu::kit {

const char* gotItWord();         // the button that dismisses a hint or the news panel
const char* runWord();           // the Run chip
const char* whatsNewWord();      // the news panel's title
const char* newBadgeWord();      // the badge of a new release
const char* inEnglishWord();     // notes shown untranslated
const char* fixesWord();         // a release that only fixes faults
const char* releaseNotesWord();  // the link to the web page of every release

}  // namespace tvu::kit
