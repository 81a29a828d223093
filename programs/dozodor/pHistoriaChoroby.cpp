// The office's medical-history printout and signature, opened from the menu
// "Dozodor" and the buttons "&Drukuj" and "Podpis".
#include "prgDozodor.h"

#include "ObslugaDozodoru.h"
#include "PodpisHistorii.h"
#include "QelForms.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "QelText.h"
#include "WydrukHistorii.h"
#include "dXMLSecure.h"
#include "dZaklady.h"
#include "dlgHistoriaNFZ.h"
#include "dlgPodpisHistoriiChoroby.h"
#include "fHistoriaPacjenta.h"
#include "prnHistoriaChoroby.h"
#include "oDaneWizytyPrzychodni.h"
#include "oVovarevared.h"

namespace qel {

namespace {

// The qualified signature through the signing service: the user's stored
// certificate loaded for the dialog's life (else the first one chosen is
// cached), enveloped XAdES with SHA-256 digests.
class PodpisHistoriiUsluga : public PodpisHistoriiChoroby {
public:
    // After construction straz_ is set in every case: with the stored certificate if the user has
    // a key and loading works, otherwise with a guard made from two empty strings. Only Error is
    // treated as a missing certificate; other exceptions pass through.
    PodpisHistoriiUsluga(TdmSystem* system, TQelProgram& program)
    {
        if (system && program.UserKey() > 0) {
            try {
                straz_ = std::make_unique<StrazCertyfikatu>(*system, LoadSecretKey(program.IniFile()),
                                                            program.UserKey());
            } catch (const Error&) {
                // No readable stored certificate: the choice caches one.
                straz_.reset();
            }
        }
        if (!straz_)
            straz_ = std::make_unique<StrazCertyfikatu>(std::string(), std::string());
    }
    // Signs the XML and returns the signed text. The time stamp is the one option the caller
    // decides. The result is fetched from WynikPodpisu() straight after a successful PodpiszXML; a
    // failure throws with the text of BladPodpisu().
    std::string Podpisz(const std::string& xml, bool zCzasem) override
    {
        OpcjePodpisu opcje;
        opcje.AxAdES = true;
        opcje.AIncludeKeyValue = true;
        opcje.AIncludeSubject = true;
        opcje.ATransformEnveloped = true;
        opcje.ASHA2 = true;
        opcje.ATimeStamp = zCzasem;
        if (!PodpiszXML(xml, opcje))
            throw Error(BladPodpisu());
        return WynikPodpisu();
    }

private:
    std::unique_ptr<StrazCertyfikatu> straz_;
};

// An exact comparison of the whole group text: "P" passes, while "p" and "PO" do not.
// PodpisHistoriiChoroby uses it to let users sign without the LEKARZ state.
bool GrupaPodpisujaca(const std::string& grupa)
{
    return grupa == "P" || grupa == "O" || grupa == "T" || grupa == "F" || grupa == "M" || grupa == "R";
}

} // namespace

// Names that are already registered are kept, so a form registered earlier wins and a second call
// does not replace it. The forms must be registered before the methods below open them by name.
void ZarejestrujOknaHistoriiChoroby(TQelProgram& program)
{
    if (!DialogFactoryRegistered("TdlgPodpisHistoriiChoroby"))
        RegisterDialogFactory("TdlgPodpisHistoriiChoroby", [] { return new TdlgPodpisHistoriiChoroby(); });
    if (!FormFactoryRegistered("TprnHistoriaChoroby"))
        RegisterFormFactory("TprnHistoriaChoroby", [] { return new TprnHistoriaChoroby(); });
    // The browser offers attachments only with the documents database.
    if (!FormFactoryRegistered("TfrmHistoriaPacjenta"))
        RegisterFormFactory("TfrmHistoriaPacjenta", [] {
            // The documents database is checked each time a form is created and not at
            // registration, so the answer fits the connection at the moment of opening.
            auto* forma = new TfrmHistoriaPacjenta();
            if (TdmSystem* system = dmSystem())
                forma->PolaczonaBazaDokumentow = BazaDokumentowPodlaczona(*system);
            return forma;
        });
    if (!DialogFactoryRegistered("TdlgHistoriaNFZ"))
        RegisterDialogFactory("TdlgHistoriaNFZ", [] { return new TdlgHistoriaNFZ(); });
    // The signature factory below keeps this pointer, so the program object must outlive it.
    // dmSystem() is also called when a signature is created, not now.
    TQelProgram* p = &program;
    UstawPodpisHistoriiChoroby(
        [p]() -> std::unique_ptr<PodpisHistoriiChoroby> { return std::make_unique<PodpisHistoriiUsluga>(dmSystem(), *p); });
}

// The states are refreshed first and then tested again here, so the conditions hold even if they
// changed after the action was last enabled, or if the method is called directly.
void TprgDozodor::DrukujHistorieChoroby()
{
    OdswiezStany();
    TobjPrzychodni* obj = objPrzychodni_.get();
    TQelActionList* al = ActionList();
    if (!obj || !al->GetFormState("JESTDOZODOR") || !al->GetFormState("JESTPACJENT") || al->GetFormState("EDIT"))
        return;
    // Stays empty if there is no units' module, no row or no such field. Together with the
    // rehabilitation setting it decides which kinds of printout are offered.
    std::string typ;
    bool rehabilitacja = false;
    if (TdmZaklady* z = obj->dmZaklady()) {
        if (z->Zaklady.Active() && !z->Zaklady.IsEmpty())
            if (DataSetField* f = z->Zaklady.FindField("TYPODDZIALU"))
                typ = Trim(f->AsString());
    }
    rehabilitacja = UstawienieZakladu(obj, "ZakladkaRehabilitacji");
    const std::int64_t zaklad = obj->FieldByName("Dozodor").AsInteger();
    FormOptions options;
    options.args = {Arg(RodzajeWydrukuHistorii(typ, rehabilitacja)), Arg(static_cast<int>(zaklad)),
                    Arg(obj->FieldByName("NazwaDozodoru").AsString())};
    options.paramObject = obj;
    options.masterForm = this;
    options.releaseAfterClose = true;
    options.unitKey = static_cast<int>(zaklad);
    options.unitName = obj->FieldByName("NazwaDozodoru").AsString();
    ExecuteFormByName("TprnHistoriaChoroby", FDrukHistorii, options, "Drukuj historię choroby");
}

// Unlike the printout it does not ask for JESTDOZODOR; a current patient outside editing is
// enough. If the history is already visible the call does nothing.
void TprgDozodor::HistoriaPacjenta()
{
    OdswiezStany();
    TobjPrzychodni* obj = objPrzychodni_.get();
    TQelActionList* al = ActionList();
    if (!obj || !al->GetFormState("JESTPACJENT") || al->GetFormState("EDIT") || TqelForm::FormIsVisible(FHistoriaPacjenta))
        return;
    FormOptions options;
    options.paramObject = obj;
    options.masterForm = this;
    options.releaseAfterClose = true;
    options.floating = true;
    options.unitKey = static_cast<int>(obj->FieldByName("Dozodor").AsInteger());
    options.unitName = obj->FieldByName("NazwaDozodoru").AsString();
    ExecuteFormByName("TfrmHistoriaPacjenta", FHistoriaPacjenta, options, "Historia choroby");
}

// Signing needs a patient and a stay outside editing. Whoever lacks the right to sign still gets
// the dialog, with that right passed as false. A visible effect on the states is picked up by the
// second refresh at the end.
void TprgDozodor::PodpisHistoriiChoroby()
{
    OdswiezStany();
    TobjPrzychodni* obj = objPrzychodni_.get();
    TQelActionList* al = ActionList();
    if (!obj || !al->GetFormState("JESTDOZODOR") || !al->GetFormState("JESTPACJENT") ||
        !al->GetFormState("JESTPOBYT") || al->GetFormState("EDIT"))
        return;
    // The visit's XML is built before the dialog opens, because the dialog works on the same
    // session object.
    obj->UtworzXMLWizytyWGabinecie(nullptr, true, "");
    // Three conditions must hold together. A user of group "M" without the LEKARZ state may sign
    // an available visit, but once that visit is cancelled the result is false for everyone.
    const bool mozePodpisac = obj->WizytaDostepna() && !obj->WizytaAnulowana &&
                              (al->GetFormState("LEKARZ") || GrupaPodpisujaca(program_->UserGroup()));
    DialogOptions options;
    options.args = {Arg("A"), Arg(""), Arg(""), Arg(0), Arg(program_->UserName()), Arg(mozePodpisac)};
    options.masterForm = this;
    options.paramObject = obj;
    ExecuteDialogByName("TdlgPodpisHistoriiChoroby", options, "Podpis historii choroby");
    OdswiezStany();
}

} // namespace qel
