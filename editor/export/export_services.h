// Puts the exporter's review counter and its dormant account, age and publish
// layers behind the project model's and the settings view's service records.
#pragma once

namespace tvu {

void registerExportServices();

}  // namespace tvu
