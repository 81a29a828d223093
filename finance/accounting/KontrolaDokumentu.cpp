// The checks and maintenance of the open accounting document: the questions
// before it is left, renumbering its lines, its totals reconciled with the
// lines, the lines of another document copied, and class-5 costs rebooked
// onto the accounts the year's mask derives from them. Each operation writes
// in one transaction (joining the caller's); a failure leaves the document
// as it was.
#include "dDokumentyKsiegowe.h"

#include "FlagaNaCzas.h"
#include "PlanKont.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dSystem.h"

namespace qel {

namespace {

void UstawKwote(TQelClientDataSet& ds, const char* pole, const Decimal& d) { ds.FieldByName(pole).SetValue(Variant(d)); }

// A "no" throws SilentAbort, so the remaining checks are skipped and the caller is stopped; a
// "yes" simply lets the check go on.
void Zapytaj(const char* pytanie)
{
    if (!AskYesNo(pytanie))
        throw SilentAbort();
}

} // namespace

namespace KomunikatyKontroli {
inline constexpr const char* Strony = "Niezgodność stron dekretacji, czy tak ma zostać ?";
inline constexpr const char* KragKosztow = "Niezgodność kręgu kosztów, czy tak ma zostać ?";
inline constexpr const char* BrakDekretacji = "Brak dekretacji, czy tak ma zostać ?";
inline constexpr const char* Niekompletny =
    "Dokument jest niekompletny lub błędnie wypełniony, czy tak ma zostać ?";
inline constexpr const char* BrakMaski = "Brak opisu szablonów kont zespołu 5-tego (w parametrach rocznych)";
} // namespace KomunikatyKontroli

namespace C = KomunikatyKontroli;

// The target template of a class-5 account symbol: "?" takes the symbol's
// character, "-" and "." are copied once the target is not empty, every
// other mask character is skipped.
static std::string SzablonZMaski5(const std::string& symbol, const std::string& maska)
{
    std::string cel;
    const std::size_t n = std::min(symbol.size(), maska.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (maska[i] == '?')
            cel += symbol[i];
        else if ((maska[i] == '-' || maska[i] == '.') && !cel.empty())
            cel += maska[i];
    }
    return cel;
}

// Asks only about a stored, current document that nobody has approved yet (ZATWIERDZIL empty), and
// only while TestyPoprawnosci is on. The questions come one after another, and the first "no" ends
// the method by exception.
void TdmDokumentyKsiegowe::TestPoprawnosciDanych()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (klucz_ <= 0 || !TestyPoprawnosci || !Biezacy(h) || !TrimmedText(h, "ZATWIERDZIL").empty())
        return;
    if (!(FieldDecimal(h, "MA", 4) == FieldDecimal(h, "WINIEN", 4)))
        Zapytaj(C::Strony);
    std::string war4, war56;
    if (roczne_ && roczne_->WarunekBleduKosztow(std::to_string(klucz_), war4, war56)) {
        // Either condition may show the error, but the question is put once: the loop stops at the
        // first non-zero result. A null result counts as no error.
        for (const std::string* sql : {&war4, &war56}) {
            const Variant v = FirstValue(query_, *sql);
            if (!v.IsNull() && !v.AsDecimal(2).IsZero()) {
                Zapytaj(C::KragKosztow);
                break;
            }
        }
    }
    // A document without lines is questioned only when its definition has component lines, as
    // otherwise nothing was expected to be booked.
    if (TestyBrakuDekretacji && opis_ && !opis_->Skladniki.empty() &&
        !Istnieje("SELECT FIRST 1 1 FROM PozDokumentowKsiegowych WHERE dokument = ?", {Variant(klucz_)}))
        Zapytaj(C::BrakDekretacji);
}

// Covers the case TestPoprawnosciDanych leaves out: without zawszeGdyWDefinicji it runs only when
// TestyPoprawnosci is off, so the user is not asked twice about the same document. The definition
// must also ask for it through BlokadaBledowDekretacji.
void TdmDokumentyKsiegowe::TestPoprawnosciDlaSprzedazy(bool zawszeGdyWDefinicji)
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (klucz_ < 1 || !Biezacy(h) || !TrimmedText(h, "ZATWIERDZIL").empty() || !opis_ ||
        !opis_->BlokadaBledowDekretacji || !(zawszeGdyWDefinicji || !TestyPoprawnosci))
        return;
    const bool bezLinii =
        !opis_->Skladniki.empty() &&
        !Istnieje("SELECT FIRST 1 1 FROM PozDokumentowKsiegowych WHERE dokument = ?", {Variant(klucz_)});
    // Missing lines and unequal sides share one question here, so at most one answer is needed.
    if (bezLinii || !(FieldDecimal(h, "MA", 4) == FieldDecimal(h, "WINIEN", 4)))
        Zapytaj(C::Niekompletny);
}

void TdmDokumentyKsiegowe::PrzenumerujPK()
{
    if (!Biezacy(PozDokumentowKsiegowych))
        return;
    TFlagaNaCzas automat(ZapisAutomatyczny, true), sumy(wSumach_, true);
    int lp = 0;
    ZmienPozycje([&](TQelClientDataSet& p) {
        // The counter moves on for every line visited, including those left alone. Lines visited
        // with LP 1, 2, 5, 6 end as 1, 2, 3, 4, and only the last two are edited and posted.
        if (FieldInt(p, "LP") == ++lp)
            return;
        p.Edit();
        p.FieldByName("LP").SetAsInteger(lp);
        p.Post();
    });
}

// Sums the lines as the database holds them, not as the lines dataset shows them, and rewrites the
// header only when a side differs. A document without lines gets zero on both sides.
void TdmDokumentyKsiegowe::UzgodnijObroty()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (!Biezacy(h))
        return;
    TFlagaNaCzas automat(ZapisAutomatyczny, true);
    Decimal winien(0, 2), ma(0, 2);
    query_.QuickExecSQL("SELECT klucze, winien, ma FROM PozDokumentowKsiegowych WHERE dokument = ?", {},
                        {Variant(klucz_)});
    for (query_.First(); !query_.Eof(); query_.Next()) {
        // Lines on accounts for which BilansKonta gives "Z" stay out of both totals, so they
        // cannot upset the balance of the sides.
        if (BilansKonta(TrimmedText(query_, "KLUCZE")) == "Z")
            continue;
        winien = Decimal::Sum(winien, FieldDecimal(query_, "WINIEN"), 2);
        ma = Decimal::Sum(ma, FieldDecimal(query_, "MA"), 2);
    }
    query_.Close();
    if (winien == FieldDecimal(h, "WINIEN") && ma == FieldDecimal(h, "MA"))
        return;
    const bool edytowany = Editing(h);
    if (!edytowany)
        h.Edit();
    UstawKwote(h, "WINIEN", winien);
    UstawKwote(h, "MA", ma);
    DokumentyZapisz();
}

// Appends the lines of document klucz to the open one. The source is read in full order of Lp
// before any line is added, and the header is saved after the lines in the same transaction.
void TdmDokumentyKsiegowe::KopiowaniePK(std::int64_t klucz)
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (!Biezacy(h) || !p.Active())
        return;
    TFlagaNaCzas automat(ZapisAutomatyczny, true);
    TQelClientDataSet zrodlo;
    zrodlo.SetProvider(&system_.GeneralProvider());
    zrodlo.QuickExecSQL("SELECT * FROM PozDokumentowKsiegowych WHERE dokument = ? ORDER BY Lp", {},
                        {Variant(klucz)});
    p.DisableControls();
    h.DisableControls();
    try {
        SaveOrKeepEditing({&p, &h}, [&] {
            system_.RunTransaction([&] {
                // The lock comes before MAX(Lp) is read, so two sessions taking it cannot number
                // their new lines from the same maximum.
                Zablokuj("POZDOKUMENTOWKSIEGOWYCH." + std::to_string(klucz_));
                const std::int64_t pierwszy =
                    FirstValue(query_, "SELECT MAX(Lp) FROM PozDokumentowKsiegowych WHERE Dokument = ?",
                               {Variant(klucz_)})
                        .AsInteger();
                int n = 0;
                for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
                    ++n;
                    NowaPozDok(false, static_cast<int>(pierwszy + n));
                    for (const TQelFieldDef& d : zrodlo.FieldDefs()) {
                        DataSetField* cel = p.FindField(d.Name);
                        const DataSetField& z = zrodlo.FieldByName(d.Name);
                        // Only fields still null after NowaPozDok are filled, so its own values,
                        // such as the new number, win over the source. KLUCZ is left out because
                        // it identifies the source line.
                        if (!cel || !cel->IsNull() || z.IsNull() || d.Name == "KLUCZ")
                            continue;
                        cel->SetValue(z.Value());
                    }
                    // The copy may have brought the source's link to a definition line; it is cut
                    // here, after the field loop, or the loop would have filled it again.
                    p.FieldByName("DEFINICJA").Clear();
                    p.FieldByName("LPDEFINICJI").SetAsInteger(0);
                    p.Post();
                }
                if (p.ChangeCount() > 0)
                    p.ApplyUpdates(0);
                if (Editing(h) || h.ChangeCount() > 0)
                    DokumentyZapisz();
            });
        });
    } catch (...) {
        // The controls must be enabled again on this path as well, once for each DisableControls
        // above, before the error goes on to the caller.
        p.EnableControls();
        h.EnableControls();
        zrodlo.Close();
        throw;
    }
    p.EnableControls();
    h.EnableControls();
    zrodlo.Close();
}

void TdmDokumentyKsiegowe::Ksieguj_5_do_4()
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    TQelClientDataSet& h = DokumentyKsiegowe;
    // Emptied before the first return, so an early exit leaves no sums from an earlier document.
    K5_do_4.clear();
    if (!Biezacy(h))
        return;
    const std::string sekcja = std::to_string(FieldInt(h, "ROK")) + ":ZgodnoscKosztow";
    const std::string maska = ZmienneProgramu ? Trim(ZmienneProgramu->ReadAsString(sekcja, "5ki")) : std::string();
    if (maska.empty())
        throw Error(C::BrakMaski);
    TPlanKont* plan = PlanKont();
    if (!plan || !p.Active())
        return;
    // All sums are gathered before any line is added, so the new lines cannot enter the loop that
    // reads the old ones. Only accounts starting with "5" count.
    for (p.First(); !p.Eof(); p.Next()) {
        const std::string symbol =
            plan->SymbolKontaZKluczy(TrimmedText(p, "KLUCZE"), TrimmedText(p, "TYPDOTYCZY"), FieldInt(p, "DOTYCZY"));
        if (symbol.empty() || symbol[0] != '5')
            continue;
        const std::string cel = SzablonZMaski5(symbol, maska);
        if (cel.empty())
            continue;
        // Several class-5 accounts may give the same target and then share one entry: 100.00 and
        // 50.00 debited on two of them become a single debit of 150.00. Entries keep the order in
        // which targets first appear.
        auto it = std::find_if(K5_do_4.begin(), K5_do_4.end(), [&](const TK5do4& k) { return k.Konto == cel; });
        if (it == K5_do_4.end())
            it = K5_do_4.insert(K5_do_4.end(), TK5do4{cel});
        it->Winien = Decimal::Sum(it->Winien, FieldDecimal(p, "WINIEN"), 2);
        it->Ma = Decimal::Sum(it->Ma, FieldDecimal(p, "MA"), 2);
    }
    TFlagaNaCzas automat(ZapisAutomatyczny, true);
    const std::string symbolDokumentu = TrimmedText(h, "SYMBOL");
    SaveOrKeepEditing({&p, &h}, [&] {
        system_.RunTransaction([&] {
            for (const TK5do4& k : K5_do_4) {
                KontaDekretu.clear();
                // The template must unpack to exactly one account; with none or several the target
                // is passed over and gets no line. KontaDekretu is cleared first because it is
                // shared with other callers.
                if (RozpakujSzablon(k.Konto, "", 0, true) != 1)
                    continue;
                const TKontoDekretu konto = KontaDekretu.front();
                // Debit and credit go to separate lines, debit first, each with zero on the other
                // side. A side whose amounts cancelled out to zero gets no line.
                for (const auto& [kwota, winien] : {std::pair{k.Winien, true}, std::pair{k.Ma, false}}) {
                    if (kwota.IsZero())
                        continue;
                    NowaPozDok(false);
                    p.FieldByName("KLUCZE").SetAsString(konto.Klucze);
                    p.FieldByName("TYPDOTYCZY").SetAsString(konto.TypDotyczy);
                    p.FieldByName("DOTYCZY").SetAsInteger(konto.Dotyczy);
                    UstawKwote(p, "WINIEN", winien ? kwota : Decimal(0, 2));
                    UstawKwote(p, "MA", winien ? Decimal(0, 2) : kwota);
                    p.FieldByName("SYMBOL").SetAsString(symbolDokumentu);
                    p.Post();
                    p.ApplyUpdates(0);
                }
            }
            if (Editing(h) || h.ChangeCount() > 0)
                DokumentyZapisz();
        });
    });
}

} // namespace qel
