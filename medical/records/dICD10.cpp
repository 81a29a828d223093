/*
 * Keeps icd_10 in one client dataset: ICD10Otworz loads it whole, edits gather in memory, and
 * ICD10Zapisz or ICD10Usun send them with ApplyUpdates inside a ModuleWork run. Posting a row
 * passes through CheckBeforePost, which puts the checked codes back into it. The codes of the
 * current row wait in members for ICD10Append, and an import works on the second provider's
 * connection while the dataset is closed.
 */
#include "dICD10.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

namespace qel {

TdmICD10::TdmICD10(TdmSystem& system, std::shared_ptr<TransactionRunner> runner)
    : system_(system), runner_(std::move(runner))
{
    provider_ = system_.NewProvider();
    try {
        queryProvider_ = system_.NewProvider();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the first provider is given
        // back here by hand.
        system_.FreeProvider(provider_);
        throw;
    }
    query_.Name = "ICD10Zapytanie";
    query_.SetProvider(queryProvider_);
    ICD10.Name = "ICD10";
    ICD10.TableName = "icd_10";
    // The single blank of an empty code is a stored value.
    ICD10.DisableStringTrim = true;
    ICD10.SetProvider(provider_);
    ICD10.BeforePost = [this](TQelClientDataSet& ds) { CheckBeforePost(ds); };
}

TdmICD10::~TdmICD10()
{
    ICD10.Close();
    query_.Close();
    // The datasets are destroyed after this body, so they let go of the providers before these are
    // freed.
    ICD10.SetProvider(nullptr);
    query_.SetProvider(nullptr);
    system_.FreeProvider(provider_);
    system_.FreeProvider(queryProvider_);
}

void TdmICD10::ICD10Otworz()
{
    ICD10.Close();
    ICD10.CommandText = "SELECT * FROM icd_10 ORDER BY ROZDZIAL, GRUPA, PODGRUPA, KOD, KOD4";
    ICD10.Params = {};
    ICD10.Open();
}

void TdmICD10::PobierzBiezace()
{
    if (!ICD10.Active() || ICD10.IsEmpty()) {
        rozdzial_.clear(), grupa_.clear(), podgrupa_.clear(), kod_.clear();
        return;
    }
    rozdzial_ = ICD10.FieldByName("ROZDZIAL").AsString();
    grupa_ = ICD10.FieldByName("GRUPA").AsString();
    podgrupa_ = ICD10.FieldByName("PODGRUPA").AsString();
    kod_ = ICD10.FieldByName("KOD").AsString();
}

void TdmICD10::ICD10Append()
{
    // The codes are taken before Append moves to the blank new row. From a closed table they come
    // back empty, even though it is opened next.
    PobierzBiezace();
    if (!ICD10.Active())
        ICD10Otworz();
    ICD10.Append();
    ICD10.FieldByName("ROZDZIAL").SetAsString(rozdzial_);
    ICD10.FieldByName("GRUPA").SetAsString(grupa_);
    ICD10.FieldByName("PODGRUPA").SetAsString(podgrupa_);
    ICD10.FieldByName("KOD").SetAsString(kod_);
}

void TdmICD10::CheckBeforePost(TQelClientDataSet& ds)
{
    WierszTabeliICD10 w{ds.FieldByName("ROZDZIAL").AsString(), ds.FieldByName("GRUPA").AsString(),
                        ds.FieldByName("PODGRUPA").AsString(), ds.FieldByName("KOD").AsString(),
                        ds.FieldByName("KOD4").AsString(),     ds.FieldByName("ODNOSNIK").AsString(),
                        ds.FieldByName("ETYKIETA").AsString()};
    // w is filled by position; only the four codes go back to the row after the check.
    SprawdzWierszICD10(w);
    ds.FieldByName("GRUPA").SetAsString(w.Grupa);
    ds.FieldByName("PODGRUPA").SetAsString(w.Podgrupa);
    ds.FieldByName("KOD").SetAsString(w.Kod);
    ds.FieldByName("KOD4").SetAsString(w.Kod4);
}

void TdmICD10::ICD10Zapisz()
{
    ModuleWork work(system_, query_, &runner_);
    work.Run([&] {
        // Post comes first: a row still being edited is not yet among the changes to apply.
        if (Editing(ICD10))
            ICD10.Post();
        if (ICD10.ChangeCount() > 0)
            ICD10.ApplyUpdates(0);
    });
}

void TdmICD10::ICD10Anuluj()
{
    if (Editing(ICD10))
        ICD10.Cancel();
}

void TdmICD10::ICD10Usun()
{
    if (!ICD10.Active() || ICD10.IsEmpty())
        return;
    ModuleWork work(system_, query_, &runner_);
    try {
        work.Run([&] {
            ICD10.Delete();
            ICD10.ApplyUpdates(0);
        });
    } catch (...) {
        // Otherwise the failed deletion would stay among the pending changes and go out with the
        // next save.
        ICD10.CancelUpdates();
        throw;
    }
}

bool TdmICD10::Szukaj(const std::string& tekst)
{
    if (!ICD10.Active())
        ICD10Otworz();
    const std::string t = Trim(tekst);
    const auto kropka = t.find('.');
    // "A00.1" is split at 3 into KOD "A00" and KOD4 "1". "A00." has nothing after the dot (3 + 1
    // is not below 4) and is sought as "A00" alone.
    if (kropka != std::string::npos && kropka + 1 < t.size())
        return ICD10.Locate("KOD;KOD4", {Variant(t.substr(0, kropka)), Variant(t.substr(kropka + 1))});
    return ICD10.Locate("KOD", {Variant(t.substr(0, kropka))});
}

WynikImportuICD10 TdmICD10::Importuj(const std::string& plik, const ImportICD10Opcje& opcje)
{
    ICD10.Close();
    try {
        const WynikImportuICD10 w = ImportujICD10(queryProvider_->GetConnection(), plik, opcje);
        ICD10Otworz();
        return w;
    } catch (...) {
        ICD10Otworz();
        throw;
    }
}

} // namespace qel
