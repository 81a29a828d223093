/*
 * Holds one component row at a time in the SkladnikiKont dataset: opening reads it by year and
 * key, appending starts an insert under a fresh key, and saving or deleting sends the change on
 * inside RunTransaction. Handlers attached in the constructor pass changes to the chart supplied
 * by SetRoczneDaneFinansowe, unless KopiowaniePlanuKont is set. The yearly copy reuses the same
 * open and save methods while it walks the tree from parent to child. Key shortening and the copy
 * of definitions run as direct SQL instead and refuse to start without an open write transaction.
 */
#include "dKontaKsiegowe.h"

#include "PlanKont.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelModuleWork.h"
#include "QelProgram.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"
#include "dSystem.h"

#include <array>

namespace qel {

namespace K = KomunikatyKontKsiegowych;

std::string KomunikatyKontKsiegowych::PlanKontIstnieje(int rok)
{
    return "Plan kont na rok " + std::to_string(rok) + " już istnieje";
}

namespace {

Variant Int(std::int64_t v) { return Variant(v); }

// The logged-in user for the audit column, null when nobody is.
Variant Uzytkownik()
{
    const TQelProgram* program = TQelProgram::Current();
    return program && program->UserKey() > 0 ? Variant(static_cast<std::int64_t>(program->UserKey())) : Variant();
}

// Throws instead of opening a transaction of its own, so that the statements that follow belong to
// the caller's unit of work.
void WymagajTransakcji(TdmSystem& system)
{
    if (!system.WriteTransactionOpen())
        throw Error(K::PozaTransakcja);
}

// The tables and columns that keep account key strings, with their subject
// columns.
struct KolumnaKluczy {
    const char *tabela, *klucze, *typDotyczy, *dotyczy;
};
// One entry stands for one key column, so DefinicjeDokKsiegowych appears three times, each time
// with its own pair of subject columns. The names are pasted into SQL text, so they must stay
// constants and never come from input.
constexpr std::array<KolumnaKluczy, 9> kKolumnyKluczy{{
    {"DefinicjeDokKsiegowych", "Klucze", "TYPDOTYCZY", "Dotyczy"},
    {"DefinicjeDokKsiegowych", "Klucze_drk", "TYPDOTYCZY_drk", "Dotyczy_drk"},
    {"DefinicjeDokKsiegowych", "Klucze_urk", "TYPDOTYCZY_urk", "Dotyczy_urk"},
    {"PozDefinicjiDokKsiegowych", "Klucze", "TYPDOTYCZY", "Dotyczy"},
    {"PozDokumentowKsiegowych", "Klucze", "TYPDOTYCZY", "Dotyczy"},
    {"Wyrazenia", "Klucze", "TYPDOTYCZY", "Dotyczy"},
    {"PrzeksztalcenieBilansu", "Klucze", "TYPDOTYCZY", "Dotyczy"},
    {"KontaSrodkow", "Klucze", "TYPDOTYCZY", "Dotyczy"},
    {"NotyOdsetkowe", "Klucze", "TYPDOTYCZY", "Dotyczy"},
}};

// The kinds for which the chart is asked for a description; a row of another kind shows an empty
// OpisDotyczy.
bool JestOpisywany(const std::string& rodzaj)
{
    return rodzaj == "K" || rodzaj == "C" || rodzaj == "P" || rodzaj == "M" || rodzaj == "R";
}

} // namespace

TdmKontaKsiegowe::TdmKontaKsiegowe(TdmSystem& system) : system_(system)
{
    const std::vector<TQelSqlProvider*> p = system_.NewProviders(2);
    providers_[0] = p[0];
    providers_[1] = p[1];
    SkladnikiKont.Name = "SkladnikiKont";
    SkladnikiKont.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    SkladnikiKont.SaveUserDataOnChanges = true;
    SkladnikiKont.SetProvider(providers_[0]);
    // Must exist before rows are read, because the OnCalcFields handler writes it by name.
    SkladnikiKont.AddField("OpisDotyczy", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    query_.Name = "KontaKsiegoweZapytanie";
    query_.SetProvider(providers_[1]);
    Zdarzenia();
}

TdmKontaKsiegowe::~TdmKontaKsiegowe()
{
    ReleaseModule(system_, {&SkladnikiKont, &query_}, std::span<TQelSqlProvider*>(providers_));
}

// Year and entity are copied at the moment of the call, so a later change in value is not
// followed. With null the chart is dropped, while Rok and Podmiot keep their last values.
void TdmKontaKsiegowe::SetRoczneDaneFinansowe(TRoczneDaneFinansowe* value)
{
    roczne_ = value;
    if (value) {
        Rok = value->Rok();
        Podmiot = value->Podmiot();
        PlanKont = &value->PlanKont();
    } else {
        PlanKont = nullptr;
    }
}

void TdmKontaKsiegowe::Zdarzenia()
{
    // A change below the root makes every picker and workstation rebuild
    // the chart; the root's own row is the stamp, not a change of the tree.
    auto zmiana = [this](TQelClientDataSet& ds) {
        if (!KopiowaniePlanuKont && PlanKont && TrimmedText(ds, "TYP") != "P")
            PlanKont->ZmienianoPlanKont();
    };
    SkladnikiKont.AfterPost = zmiana;
    // A deletion is reported beforehand because the handler reads TYP from the row, which is no
    // longer current afterwards.
    SkladnikiKont.BeforeDelete = zmiana;
    SkladnikiKont.OnCalcFields = [this](TQelFields& f) {
        if (KopiowaniePlanuKont)
            return;
        const std::string rodzaj = Trim(f.TextOf("RODZAJ"));
        std::string opis;
        if (PlanKont && JestOpisywany(rodzaj))
            opis = PlanKont->OpisDotyczyKonta(rodzaj, f.IntOf("DOTYCZY"));
        // Written even when opis is empty, so a description from an earlier kind or subject cannot
        // linger.
        f.FieldByName("OpisDotyczy").SetAsString(opis);
    };
    SkladnikiKont.AfterOpen = [this](TQelClientDataSet& ds) {
        // DOTYCZY numbers an object of the kind in RODZAJ, so a new kind makes the old number
        // meaningless and it is cleared. Code that fills both fields must therefore set RODZAJ
        // first, as the yearly copy does.
        if (DataSetField* f = ds.FindField("RODZAJ"))
            f->SetOnChange([this, &ds](DataSetField&) {
                if (!KopiowaniePlanuKont && !ds.FieldByName("DOTYCZY").IsNull())
                    ds.FieldByName("DOTYCZY").Clear();
            });
    };
}

void TdmKontaKsiegowe::SkladnikiKontOtworz(std::int64_t AKlucz, int ARok)
{
    SkladnikiKont.Close();
    SkladnikiKont.QuickExecSQL("SELECT * FROM SkladnikiKont WHERE rok = ? AND klucz = ?", {},
                               {Int(ARok), Int(AKlucz)});
}

void TdmKontaKsiegowe::SkladnikiKontAppend()
{
    const std::int64_t klucz = FirstValue(query_, "SELECT KLUCZ FROM DAJ_SKLADNIKIKONT").AsInteger();
    if (klucz <= 0)
        throw Error("Nie można pobrać nowego klucza z DAJ_SKLADNIKIKONT");
    // Opening under the fresh key gives the dataset its columns, which Append needs. The row then
    // stays in insert state until SkladnikiKontZapisz or SkladnikiKontAnuluj.
    SkladnikiKontOtworz(klucz, Rok);
    SkladnikiKont.Append();
    SkladnikiKont.FieldByName("ROK").SetAsInteger(Rok);
    SkladnikiKont.FieldByName("KLUCZ").SetAsInteger(klucz);
    SkladnikiKont.FieldByName("PODMIOT_FINANSOWY").SetAsInteger(Podmiot);
}

void TdmKontaKsiegowe::SkladnikiKontZapisz()
{
    if (!Editing(SkladnikiKont))
        return;
    // Post changes only the row in memory; ApplyUpdates, with no error tolerated, sends it to the
    // database.
    SkladnikiKont.SaveOrKeepEditing([&] {
        system_.RunTransaction([&] {
            SkladnikiKont.Post();
            SkladnikiKont.ApplyUpdates(0);
        });
    });
}

void TdmKontaKsiegowe::SkladnikiKontAnuluj()
{
    if (Editing(SkladnikiKont))
        SkladnikiKont.Cancel();
}

void TdmKontaKsiegowe::SkladnikiKontUsun()
{
    if (!Biezacy(SkladnikiKont))
        return;
    system_.RunTransaction([&] {
        SkladnikiKont.Delete();
        try {
            SkladnikiKont.ApplyUpdates(0);
        } catch (...) {
            // Brings the deleted row back into the dataset after a failed write, so that it
            // matches the database again. The rethrow lets RunTransaction see the failure.
            SkladnikiKont.CancelUpdates();
            throw;
        }
    });
}

void TdmKontaKsiegowe::SkrocenieKonta(const std::string& klucze, const std::string& TypDotyczy)
{
    WymagajTransakcji(system_);
    // The empty test is needed because find of an empty string returns 0, which would count as a
    // match.
    const bool podmiot = !Trim(TypDotyczy).empty() && std::string("KMPC").find(Trim(TypDotyczy)) != std::string::npos;
    // The last component goes by its ";" separators, whatever the width of
    // its key (a key above 999 999 is written with more than 6 digits).
    for (const KolumnaKluczy& k : kKolumnyKluczy) {
        const std::string kol = k.klucze;
        // FROM 2 on the reversed key skips the closing separator, so POSITION finds the one before
        // the last component. For "12;345;" the reversed rest is "543;21", the position 4, and 7 -
        // 4 = 3 characters remain: "12;". A key of one component, "12;", has no earlier separator,
        // so POSITION gives 0 and the key stays whole.
        std::string sql = "UPDATE " + std::string(k.tabela) + " SET " + kol + " = SUBSTRING(" + kol +
                          " FROM 1 FOR CHAR_LENGTH(" + kol + ") - POSITION(';' IN SUBSTRING(REVERSE(" + kol +
                          ") FROM 2)))";
        if (podmiot)
            sql += ", " + std::string(k.typDotyczy) + " = '', " + k.dotyczy + " = 0";
        sql += " WHERE rok = ? AND " + kol + " LIKE ?";
        query_.QuickExecSQL(sql, {}, {Int(Rok), Variant(klucze)});
        query_.Close();
    }
}

// The parent is saved before its children, so NADRZEDNY refers to a row already written.
// KopiowaniePlanuKont is not set here: the caller has to set it if the handlers are to stay
// silent.
void KopiujSkladnikDoNastepnegoRoku(std::int64_t Podmiot, std::int64_t Nadrzedny, const TOpisDefinicjiKonta& R,
                                    bool Kopiuj, TdmKontaKsiegowe& dm)
{
    std::int64_t rodzic = Nadrzedny;
    if (Kopiuj) {
        TQelClientDataSet& s = dm.SkladnikiKont;
        dm.SkladnikiKontOtworz(R.Klucz, R.Rok + 1);
        s.Append();
        s.FieldByName("ROK").SetAsInteger(R.Rok + 1);
        s.FieldByName("KLUCZ").SetAsInteger(R.Klucz);
        s.FieldByName("PODMIOT_FINANSOWY").SetAsInteger(Podmiot);
        s.FieldByName("TYP").SetAsString(R.Typ);
        s.FieldByName("RODZAJ").SetAsString(R.Rodzaj);
        s.FieldByName("NAZWA").SetAsString(R.Nazwa);
        s.FieldByName("SYMBOL").SetAsString(R.Symbol);
        s.FieldByName("BILANS").SetAsString(R.Bilans);
        s.FieldByName("TYPPOZYCJI").SetAsString(R.TypPozycji);
        // A component without a parent, or below without a subject, keeps null in the column
        // rather than 0.
        if (Nadrzedny > 0)
            s.FieldByName("NADRZEDNY").SetAsInteger(Nadrzedny);
        if (R.Dotyczy > 0)
            s.FieldByName("DOTYCZY").SetAsInteger(R.Dotyczy);
        s.FieldByName("UTWORZYL").SetValue(Uzytkownik());
        s.FieldByName("UTWORZONO").SetAsDateTime(Now());
        dm.SkladnikiKontZapisz();
        rodzic = R.Klucz;
    }
    // Children are always copied, even below a component that is not. With Nadrzedny 3 and R of
    // key 5, a child gets parent 5 when R is copied and 3 when it is not.
    for (int i = 0; i < R.Podrzedne.Count(); ++i)
        KopiujSkladnikDoNastepnegoRoku(Podmiot, rodzic, R.Podrzedne[i], true, dm);
}

void KopiujDefinicjeFinansowe(TdmSystem& system, int StaryRok, std::int64_t Podmiot)
{
    WymagajTransakcji(system);
    // Only the source year is passed; the procedure works out the target year itself.
    system.GeneralProvider().Execute("EXECUTE PROCEDURE KOPIUJDEFINICJEFINANSOWE(?, ?)",
                                     {Int(StaryRok), Int(Podmiot)});
}

} // namespace qel
