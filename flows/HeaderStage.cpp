#include "HeaderStage.h"

#include "FlowHost.h"
#include "FlowTexts.h"
#include "PathText.h"
#include "ReportEngineFailure.h"
#include "engine/Operations.h"
#include "platform/DialogService.h"

namespace zorvane {

std::optional<HideHeader> ReadHeaderOrReport(FlowHost& host, const QString& carrierPath,
                                             const std::string& key)
{
    auto header = ReadHideHeader(pathtext::EnginePath(carrierPath), key, host.engineContext());
    if (header) {
        return std::move(*header);
    }
    if (header.error().kind == ErrorKind::NotFound) {
        host.Display_stateList(flowtexts::NoHiddenInformationLine1);
        host.Display_stateList(flowtexts::NoHiddenInformationLine2);
        static_cast<void>(host.dialogs().showMessage(flowtexts::NoHiddenInformation,
                                                     MessageButtons::Ok, MessageIcon::Exclamation,
                                                     flowtexts::MessageTitle));
        host.stopProgress();
        return std::nullopt;
    }
    host.stopProgress();
    ReportEngineFailure(host, header.error());
    return std::nullopt;
}

} // namespace zorvane
