/*
 * Loads schools into one data set, edits them there and writes them back. The constructor gives
 * the set and the look-up query a provider each and ties Calculate and Sprawdz to the set's
 * events, so the checks run whenever a row is posted. A school or a list must be opened before
 * saving, cancelling or deleting has any effect. Saving and cancelling first note the state of the
 * set in state_, for callers that ask afterwards.
 */
#include "dSzkoly_POZ.h"

#include "PodmiotyNazwy.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

namespace qel {

TdmSzkoly_POZ::TdmSzkoly_POZ(TdmSystem& system) : system_(system)
{
    try {
        for (TQelSqlProvider*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so providers already
        // obtained have to be given back here.
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    Szkoly_POZ.Name = "Szkoly_POZ";
    Szkoly_POZ.TableName = "SZKOLY_POZ";
    Szkoly_POZ.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Szkoly_POZ.SetProvider(providers_[0]);
    Szkoly_POZ.SaveUserDataOnChanges = true;
    query_.Name = "Szkoly_POZZapytanie";
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_.SetProvider(providers_[1]);

    Szkoly_POZ.AddField("Adres", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    Szkoly_POZ.AddField("NAZWAZAKLADU", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    // These are the columns the calculated fields are built from. If Calculate starts to read
    // another one, it has to be added here too.
    Szkoly_POZ.SetQelCalcDependency(
        {"Adres=ADRKODPOCZTOWY;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL", "NAZWAZAKLADU=PLACOWKA"});
    // The handlers hold this, which stays valid because the class cannot be copied.
    Szkoly_POZ.OnCalcFields = [this](TQelFields& fields) { Calculate(fields); };
    Szkoly_POZ.BeforePost = [this](TQelClientDataSet& ds) { Sprawdz(ds); };
}

TdmSzkoly_POZ::~TdmSzkoly_POZ()
{
    ReleaseModule(system_, {&Szkoly_POZ, &query_}, providers_);
}

void TdmSzkoly_POZ::Calculate(TQelFields& fields)
{
    if (fields.CanCalculate("Adres"))
        fields.FieldByName("Adres").SetAsString(AdresZPol(fields));
    if (fields.CanCalculate("NAZWAZAKLADU")) {
        // Cleared first, so a school without a unit, or with a unit that is not found, does not
        // show an earlier name.
        fields.FieldByName("NAZWAZAKLADU").Clear();
        const std::int64_t placowka = fields.FieldByName("PLACOWKA").AsInteger();
        if (placowka > 0) {
            const Variant nazwa = work_.Value("SELECT nazwa FROM Zaklady WHERE klucz = ?", {Variant(placowka)});
            if (!nazwa.IsNull())
                fields.FieldByName("NAZWAZAKLADU").SetAsString(Trim(nazwa.AsString()));
        }
    }
}

// The checks in their order; a refused school stays in edit.
void TdmSzkoly_POZ::Sprawdz(TQelClientDataSet& ds)
{
    auto tekst = [&](const char* name) { return Trim(ds.FieldByName(name).AsString()); };
    if (tekst("NAZWA").empty() || tekst("SZKOLA_TYP").empty() || tekst("SZKOLA_TYP_PLAT").empty() ||
        ds.FieldByName("PLACOWKA").AsInteger() == 0)
        throw Error("Brak nazwy, typu szkoły lub placówki");
    const std::string regon = tekst("REGON");
    // The length is measured after trimming and must be exact: a nine-character REGON is refused.
    if (CharCount(regon) != 14)
        throw Error("Brak lub niepełny REGON");
    if (work_.Value("SELECT COUNT(*) FROM Szkoly_POZ WHERE klucz <> ? AND regon = ?",
                    {Variant(ds.FieldByName("KLUCZ").AsInteger()), Variant(regon)})
            .AsInteger() > 0)
        throw Error("Istnieje już szkoła dla podanego nr-u REGON");
    // Stores the trimmed text, the same form that was just compared with the other schools.
    ds.FieldByName("REGON").SetAsString(regon);
}

// Gives 0 when no school is open. With a list open it is the key of the current row.
std::int64_t TdmSzkoly_POZ::KluczSzkoly() const
{
    if (!Szkoly_POZ.Active() || Szkoly_POZ.IsEmpty())
        return 0;
    // The cast is there because this method is const, and the field is only read.
    return const_cast<TQelClientDataSet&>(Szkoly_POZ).FieldByName("KLUCZ").AsInteger();
}

void TdmSzkoly_POZ::Otworz(std::int64_t klucz)
{
    Szkoly_POZ.Close();
    Szkoly_POZ.CommandText = "SELECT * FROM Szkoly_POZ WHERE klucz = :klucz";
    Szkoly_POZ.Params = {Variant(klucz)};
    Szkoly_POZ.Open();
}

void TdmSzkoly_POZ::SetKluczSzkoly(std::int64_t klucz)
{
    if (klucz != 0) {
        Otworz(klucz);
        return;
    }
    klucz = work_.Value("SELECT KLUCZ FROM DAJ_FIRME").AsInteger();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza nowej szkole");
    // The set must be open before a row can be appended; the new key is expected to match no
    // stored row.
    Otworz(klucz);
    Szkoly_POZ.Append();
    Szkoly_POZ.FieldByName("KLUCZ").SetAsInteger(klucz);
}

void TdmSzkoly_POZ::SzkolyOtworz(const TQelOpenDataObject& warunki)
{
    const TQelOpenDataField* f = warunki.FindField("Aktywna");
    // A missing condition becomes an empty text and so selects every school. The text only chooses
    // between fixed conditions and is not put into the SQL.
    const std::string aktywna = f ? Trim(f->AsString()) : std::string();
    std::string where;
    if (aktywna == "T")
        where = " WHERE (S.Aktywna IS NULL OR S.Aktywna = 'T') ";
    else if (aktywna == "N")
        where = " WHERE S.Aktywna = 'N' ";
    Szkoly_POZ.Close();
    Szkoly_POZ.CommandText = "SELECT * FROM Szkoly_POZ S" + where + " ORDER BY S.Nazwa";
    Szkoly_POZ.Params = {};
    Szkoly_POZ.Open();
}

void TdmSzkoly_POZ::SzkolyZapisz()
{
    // Read before Post, which ends editing; afterwards an insert could not be told from an edit.
    state_ = Szkoly_POZ.State();
    if (!Szkoly_POZ.Active())
        return;
    if (Editing(Szkoly_POZ))
        Szkoly_POZ.Post();
    // Also sends changes that were posted earlier but not yet applied, even if the set is no
    // longer being edited.
    if (Szkoly_POZ.ChangeCount() > 0)
        work_.Run([&] { Szkoly_POZ.ApplyUpdates(0); });
}

void TdmSzkoly_POZ::SzkolyAnuluj()
{
    state_ = Szkoly_POZ.State();
    if (!Szkoly_POZ.Active() || !Editing(Szkoly_POZ))
        return;
    // Noted before Cancel changes the state. A cancelled new school leaves nothing to show, so the
    // set is closed; after a cancelled edit the school stays open.
    const bool inserting = Szkoly_POZ.State() == TDataSetState::dsInsert;
    Szkoly_POZ.Cancel();
    if (inserting)
        Szkoly_POZ.Close();
}

void TdmSzkoly_POZ::SzkolyUsun()
{
    if (!Szkoly_POZ.Active() || Szkoly_POZ.IsEmpty())
        return;
    try {
        work_.Run([&] {
            Szkoly_POZ.Delete();
            Szkoly_POZ.ApplyUpdates(0);
        });
    } catch (...) {
        // Takes back the pending delete, so the school is still in the set when the error reaches
        // the caller.
        Szkoly_POZ.CancelUpdates();
        throw;
    }
    Szkoly_POZ.Close();
}

void TdmSzkoly_POZ::SzkolyWyczysc()
{
    Szkoly_POZ.Close();
}

std::vector<std::string> TdmSzkoly_POZ::PlacowkiPOZ(const std::string& typ)
{
    std::vector<std::string> wynik;
    query_.QuickExecSQL("SELECT Z.Klucz, Z.nazwa FROM Zaklady Z WHERE Z.Poz = 'T' AND Z.Poz_typ = ? ORDER BY Z.Nazwa",
                        "KLUCZ", {Variant(typ)});
    // Builds lines such as "12=Przychodnia", with the key in front of the equals sign.
    for (query_.First(); !query_.Eof(); query_.Next())
        wynik.push_back(std::to_string(query_.FieldByName("KLUCZ").AsInteger()) + "=" +
                        Trim(query_.FieldByName("NAZWA").AsString()));
    query_.Close();
    return wynik;
}

} // namespace qel
