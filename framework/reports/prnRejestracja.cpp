#include "prnRejestracja.h"

#include <memory>

namespace qel {

TprnRejestracja::TprnRejestracja(QWidget* parent) : TqelReportForm(parent)
{
    DefinitionType = "TprnRejestracja";
    setWindowTitle(QString::fromUtf8("Raporty rejestracji przychodni"));
}

void TprnRejestracja::Install()
{
    // A report entry for every stored type not listed yet; its layout is
    // always the stored one (the built-in text stays empty).
    if (auto* env = CurrentReportEnvironment()) {
        for (const auto& d : env->LoadDefinitions(DefinitionType)) {
            if (d.SubType.empty()) continue;
            TQelReport*& report = storedTypes_[d.SubType];
            if (!report) {
                auto added = std::make_unique<TQelReport>();
                added->ReportType = d.SubType;
                added->Caption = d.Name.empty() ? d.SubType : d.Name;
                report = &AddReport(std::move(added));
            }
            // Definitions kept per unit follow the form's extra key.
            if (d.ExtraKey != 0) report->ExtraKey = true;
        }
    }
    TqelReportForm::Install();
}

}  // namespace qel
