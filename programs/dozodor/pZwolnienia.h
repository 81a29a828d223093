#pragma once
// "Drukowanie zwolnień": the printout of the sick-leave page's current
// certificate: the ZUS ZLA form per e-ZLA document ("ZWL"), the annulment
// statement per annulment document ("UNW") and the old layout onto the
// pre-printed blank ("STR"). The form reads through a sick-leave module and
// a condition object of its own, so printing never moves the page's rows.
#include "QelReportForm.h"

#include <memory>
#include <string>

class QCheckBox;

namespace qel {

class TdmZwolnienia;
class TQelRadioGroup;

// The built-in layout of a report kind ("ZWL", "UNW", "STR"); empty for
// any other.
std::string UkladZwolnien(const std::string& kod);

class TprnZwolnienia : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnZwolnienia(QWidget* parent = nullptr);
    ~TprnZwolnienia() override;
    // Parameter object: the office session with "dmPacjenci" and "dmZwolnienia".
    void Install() override;
    using TqelReportForm::SetUserRights;
    // Doctors (staff group "L") may print.
    void SetUserRights(const UserRightsRequest& request) override;
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }

    // The conditions: "Zakres" (0 "Bieżący płatnik", 1 "Wszyscy płatnicy",
    // 2 "Płatnicy bez profilu w PUE", 3 "Płatnicy z wyłączonym
    // powiadamianiem") and "Tylko ostatnia wysyłka".
    TQelRadioGroup* Zakres = nullptr;
    QCheckBox* TylkoOstatniaWysylka = nullptr;

    std::unique_ptr<TdmZwolnienia> FdmZwolnieniaDruk;
    std::unique_ptr<TQelOpenDataObject> FobjZwolnienia;
    TQelOpenDataObject* FobjZewnetrzny = nullptr;
    TdmZwolnienia* FdmZwolnieniaBiezace = nullptr;

    // The begin handlers of the three reports.
    void qelZwolnienieBegin();
    void qelUniewaznienieBegin();
    void qelStareBegin();

private:
    // The certificate current on the sick-leave page, opened in the own module.
    void OtworzZwolnienie();
    // Its documents of the kind by the conditions; none: "Brak danych zwolnienia".
    void OtworzDokumenty(const std::string& rodzaj);
    void DodajZbiory();
    void srcDokumentyDataChange();

    QWidget* tsWarunki_ = nullptr;
    TQelClientDataSet* pacjenci_ = nullptr;
    int obserwator_ = -1;
};

// Registers the form under "TprnZwolnienia" unless a factory is there.
void ZarejestrujDrukZwolnien();

} // namespace qel
