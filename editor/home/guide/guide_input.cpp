// The guide pane's controls: step rows, Previous, Next and Close, and the links
// of step texts and the done box, which move between steps, open a help page
// or hand an outside address to the host.
#include <string>

#include "editor/home/guide/guide_view.h"

namespace tvu {

bool GuideView::event(const TVUEvent& ev) { return help::HelpView::event(ev); }

bool GuideView::activate(const Target& target, uint32_t how) {
  switch (target.data[0]) {
    case Link: {
      if (target.data[1] >= links.size()) return true;
      const std::string link = links[target.data[1]];  // moving to a step lays the view out again
      if (link.starts_with("guide#step-")) {
        const uint32_t n = guideStepLink(link);
        if (n >= 1 && n <= steps.size()) setCurrent(n - 1);
      } else if (link.starts_with("http://") || link.starts_with("https://")) {
        requestOpen(kOpenOutside, link.c_str(), "");
      } else {
        requestOpen(kOpenHelpPage, link.c_str(), "");
      }
      return true;
    }
    case StepRow:
      if (target.data[1] < steps.size()) setCurrent(target.data[1]);
      return true;
    case Previous:
      if (current > 0) setCurrent(current - 1);
      return true;
    case Next:
      if (current < steps.size() && steps[current].done.empty()) {
        if (current >= doneSteps.size()) doneSteps.resize(steps.size(), false);
        doneSteps[current] = true;
      }
      if (current + 1 < steps.size()) setCurrent(current + 1);
      markLayout();
      return true;
    case Close: requestOpen(kOpenCommand, "guide.close", ""); return true;
    default: return help::HelpView::activate(target, how);
  }
}

}  // namespace tvu
