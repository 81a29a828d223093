/*
 * Turns a compounded recipe into parameter text and back, and keeps the library of named recipes
 * in RECEPTURYRECEPTY. The list is read through one dataset, while a second one, query_, serves
 * name lookups, uniqueness checks and key generation. RecepturyOtworz remembers its filter so that
 * the list can be read again the same way after a failed save. Inserts and updates fill the
 * current row and then go through Zapisz, which posts and applies them in one unit of work;
 * deletion runs its own.
 */
#include "dReceptury.h"

#include "PodmiotyNazwy.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelFirebirdErrors.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

#include <algorithm>

namespace qel {

namespace {

// Zapisz compares the name of the violated constraint with this text, so it must equal the name of
// the unique constraint in the database.
constexpr const char* kUnikalnyIdent = "UQ_RECEPTURYRECEPTY_IDENT";

// Works on its own copy, so the caller's text keeps its comma: "12,5" gives "12.5".
std::string BezPrzecinkow(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

} // namespace

// The section and key names are the storage format: RecepturaZTekstu reads the same ones, so a
// change on one side alone loses the field in stored recipes.
std::string TekstReceptury(const Receptura& r)
{
    TQelParamList p;
    p.WriteAsString("Dane", "Nazwa", r.Nazwa);
    p.WriteAsString("Dane", "WielkoscOpakowania", BezPrzecinkow(r.WielkoscOpakowania));
    p.WriteAsString("Dane", "JednostkaMiary", r.JednostkaMiary);
    p.WriteAsMemo("Skladniki", r.Skladniki);
    p.WriteAsMemo("Podsumowanie", r.Podsumowanie);
    p.WriteAsMemo("Info", r.Info);
    return p.GetParamText();
}

Receptura RecepturaZTekstu(const std::string& text)
{
    Receptura r;
    // Blank text returns before the parser is built, with every field left empty.
    if (Trim(text).empty())
        return r;
    const TQelParamList p(text);
    r.Nazwa = p.ReadAsString("Dane", "Nazwa");
    r.WielkoscOpakowania = p.ReadAsString("Dane", "WielkoscOpakowania");
    r.JednostkaMiary = p.ReadAsString("Dane", "JednostkaMiary");
    r.Skladniki = p.ReadAsMemo("Skladniki");
    r.Podsumowanie = p.ReadAsMemo("Podsumowanie");
    r.Info = p.ReadAsMemo("Info");
    return r;
}

// An empty or blank size passes, since the size is optional. The comma is replaced only for the
// test: "2,5" is parsed as 2.5 and r stays as it was.
void SprawdzRecepture(const Receptura& r)
{
    const std::string wielkosc = Trim(r.WielkoscOpakowania);
    double liczba = 0;
    if (!wielkosc.empty() && !TryParseFloat(BezPrzecinkow(wielkosc), liczba))
        throw Error("Wielkość opakowania musi być liczbą");
}

TdmReceptury::TdmReceptury(TdmSystem& system, std::shared_ptr<TransactionRunner> runner)
    : system_(system), runner_(std::move(runner))
{
    // Two providers: the first feeds the list, the second query_, so lookups do not run on the
    // list's own dataset.
    const std::vector<TQelSqlProvider*> p = system_.NewProviders(2);
    std::copy(p.begin(), p.end(), providers_);
    RecepturyRecepty.Name = "RecepturyRecepty";
    RecepturyRecepty.TableName = "RECEPTURYRECEPTY";
    RecepturyRecepty.SetProvider(providers_[0]);
    RecepturyRecepty.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    RecepturyRecepty.SaveUserDataOnChanges = true;
    RecepturyRecepty.AddField("OpisZakladu", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    RecepturyRecepty.AddField("OpisOsoby", TFieldType::ftString, 60, TFieldKind::fkCalculated);
    RecepturyRecepty.AddField("OpisKto", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    // Ties each calculated text to its key columns; OpisKto depends on both, because it joins the
    // two names.
    RecepturyRecepty.SetQelCalcDependency({"OpisZakladu=ZAKLAD", "OpisOsoby=OSOBA", "OpisKto=ZAKLAD;OSOBA"});
    RecepturyRecepty.OnCalcFields = [this](TQelFields& f) {
        const std::string zaklad = NazwaPodmiotuWZapytaniu(query_, "M", f.FieldByName("ZAKLAD").AsInteger());
        const std::string osoba = NazwaPodmiotuWZapytaniu(query_, "P", f.FieldByName("OSOBA").AsInteger());
        f.FieldByName("OpisZakladu").SetAsString(zaklad);
        f.FieldByName("OpisOsoby").SetAsString(osoba);
        // The comma appears only between two names: "A" and "B" give "A, B", while "A" alone stays
        // "A".
        f.FieldByName("OpisKto").SetAsString(zaklad.empty() || osoba.empty() ? zaklad + osoba : zaklad + ", " + osoba);
    };
    query_.Name = "RecepturyZapytanie";
    query_.SetProvider(providers_[1]);
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
}

TdmReceptury::~TdmReceptury()
{
    ReleaseModule(system_, {&RecepturyRecepty, &query_}, std::span<TQelSqlProvider*>(providers_));
}

// The filter is stored first, for OtworzPonownie. Each condition adds its value in the same step,
// because the question marks are bound by position: both flags give "WHERE zaklad = ? AND osoba =
// ?" with zaklad before osoba.
void TdmReceptury::RecepturyOtworz(std::int64_t zaklad, bool zakladu, std::int64_t osoba, bool osoby)
{
    zaklad_ = zaklad;
    zakladu_ = zakladu;
    osoba_ = osoba;
    osoby_ = osoby;
    std::vector<std::string> sql{"SELECT * FROM RecepturyRecepty"};
    std::vector<Variant> params;
    std::string where;
    if (zakladu) {
        where = "zaklad = ?";
        params.emplace_back(zaklad);
    }
    if (osoby) {
        where += std::string(where.empty() ? "" : " AND ") + "osoba = ?";
        params.emplace_back(osoba);
    }
    if (!where.empty())
        sql.push_back("WHERE " + where);
    sql.push_back("ORDER BY Ident");
    RecepturyRecepty.QuickExecSQL(sql, {}, params);
}

// Before the first RecepturyOtworz both flags are false, so this reads the whole library.
void TdmReceptury::OtworzPonownie() { RecepturyOtworz(zaklad_, zakladu_, osoba_, osoby_); }

void TdmReceptury::Zapisz()
{
    try {
        ModuleWork(system_, query_, &runner_).Run([this] {
            RecepturyRecepty.Post();
            RecepturyRecepty.ApplyUpdates(0);
        });
    } catch (const std::exception& e) {
        // The cause is taken from the exception first; the list is then rolled back and read again
        // before either error is raised.
        const bool zajety = ViolatedConstraint(e) == kUnikalnyIdent;
        // Cancel ends an edit that was not posted, CancelUpdates drops a row that was posted but
        // not applied.
        RecepturyRecepty.Cancel();
        RecepturyRecepty.CancelUpdates();
        OtworzPonownie();
        if (zajety)
            throw Error("Istnieje już podany identyfikator");
        throw;
    }
    RecepturyRecepty.MergeChangeLog();
}

// The key is obtained before Append, so a refused identifier or key leaves no half-filled row in
// the list.
void TdmReceptury::Zapamietaj(const std::string& ident, const std::string& nazwa, const std::string& tekst,
                              std::int64_t zaklad, std::int64_t osoba)
{
    const std::string id = Trim(ident);
    if (id.empty())
        throw Error("Brak identyfikatora nowej receptury");
    if (FirstValue(query_, "SELECT COUNT(Klucz) FROM RecepturyRecepty WHERE ident = ?", {Variant(id)}).AsInteger() > 0)
        throw Error("Istnieje już podany identyfikator");
    // The key procedure of the prescription headers numbers the recipes too.
    const std::int64_t klucz = FirstValue(query_, "SELECT KLUCZ FROM DAJ_NAGLOWEKRECEPTY").AsInteger();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza nowej recepturze");
    if (!RecepturyRecepty.Active())
        OtworzPonownie();
    RecepturyRecepty.Append();
    RecepturyRecepty.FieldByName("KLUCZ").SetAsInteger(klucz);
    RecepturyRecepty.FieldByName("ZAKLAD").SetAsInteger(zaklad);
    RecepturyRecepty.FieldByName("OSOBA").SetAsInteger(osoba);
    RecepturyRecepty.FieldByName("IDENT").SetAsString(id);
    RecepturyRecepty.FieldByName("NAZWA").SetAsString(nazwa);
    RecepturyRecepty.FieldByName("RECEPTURA").SetAsString(tekst);
    Zapisz();
}

// Does nothing when the list is closed or empty. IDENT is not written, so the uniqueness check of
// Zapamietaj is not needed here.
void TdmReceptury::Aktualizuj(const std::string& nazwa, const std::string& tekst, std::int64_t zaklad,
                              std::int64_t osoba)
{
    if (!RecepturyRecepty.Active() || RecepturyRecepty.IsEmpty())
        return;
    RecepturyRecepty.Edit();
    RecepturyRecepty.FieldByName("ZAKLAD").SetAsInteger(zaklad);
    RecepturyRecepty.FieldByName("OSOBA").SetAsInteger(osoba);
    RecepturyRecepty.FieldByName("NAZWA").SetAsString(nazwa);
    RecepturyRecepty.FieldByName("RECEPTURA").SetAsString(tekst);
    Zapisz();
}

void TdmReceptury::Usun()
{
    if (!RecepturyRecepty.Active() || RecepturyRecepty.IsEmpty())
        return;
    try {
        ModuleWork(system_, query_, &runner_).Run([this] {
            RecepturyRecepty.Delete();
            RecepturyRecepty.ApplyUpdates(0);
        });
    } catch (...) {
        // Puts the deleted row back into the list, which is not read again here.
        RecepturyRecepty.CancelUpdates();
        throw;
    }
    RecepturyRecepty.MergeChangeLog();
}

} // namespace qel
