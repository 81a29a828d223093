/*
 * Keeps up to three marks per duty row of a dataset, for a person's hours or for device times,
 * together with the in-memory lists that show them. PokazDyzur comes first: it loads the current
 * row's slots into lista_, from the row's own stored copy or from grafiki_, and builds the display
 * lists from them. The marking methods then change the row through UstawPare, adjust ilosc_, the
 * running total over the whole dataset, and finish by writing a description and posting. In device
 * mode the choices live in aparatyPacjenta_, are saved as text in the row, and are reduced to a
 * single mark in the first pair.
 */
#include "ZaznaczeniaDyzurow.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"

#include <algorithm>

namespace qel {

namespace {

// A mark above 0 is a slot's list position plus one, a mark below 0 stands for the end of the
// queue, and 0 means the pair is empty. The time at the same index in kCzasy belongs to that mark.
constexpr const auto& kZnaki = kZnakiPar;
constexpr const auto& kCzasy = kCzasyPar;
constexpr std::int64_t kMinutaMs = 60000;
constexpr std::int64_t kDzienMs = 86400000;

// TDateTime counts in days, so the result is a fraction of a day: 28800000 ms / 86400000 = 1/3,
// which is 08:00.
TDateTime CzasZMs(std::int64_t ms) { return static_cast<double>(ms) / static_cast<double>(kDzienMs); }

std::string Godzina(std::int64_t ms) { return FormatDateTime("HH:nn", CzasZMs(ms)); }

} // namespace

TZaznaczeniaDyzurow::TZaznaczeniaDyzurow(TQelClientDataSet& AWykaz, TdmGrafiki& AGrafiki)
    : wykaz_(AWykaz), grafiki_(AGrafiki)
{
}

void TZaznaczeniaDyzurow::DodajPola(TQelClientDataSet& w)
{
    for (int i = 0; i < 3; ++i) {
        w.AddField(kZnaki[i], TFieldType::ftInteger);
        w.AddField(kCzasy[i], TFieldType::ftDateTime);
    }
    // The width matches the cut to 20 characters in OpiszIZapisz; change both together.
    w.AddField("OpisZaznaczenia", TFieldType::ftString, 20);
    w.AddField("GodzAparatow", TFieldType::ftMemo);
    w.AddField("PamiecDyzurow", TFieldType::ftMemo);
    w.AddField("JestPamiecDyzurow", TFieldType::ftBoolean);
}

std::string TZaznaczeniaDyzurow::OpisLicznika() const { return kZaznaczono + IntToStr(ilosc_); }

void TZaznaczeniaDyzurow::Wyczysc()
{
    // Zero means no duty is shown, so the next PokazDyzur rebuilds its lists even for the same
    // row. Only memory is reset here; the marks stored in the dataset stay.
    pokazany_ = 0;
    lista_.clear();
    ilosc_ = 0;
    jednorazowo_ = 0;
    godziny_.clear();
    naKoncuWlaczone_ = naKoncuZaznaczone_ = false;
    rezerwacje_.clear();
    aparatyRezerwacji_.clear();
    wybranaRezerwacja_ = -1;
    godzinyAparatu_.clear();
    aparatyPacjenta_.clear();
}

// --- The row's pairs ------------------------------------------------------------

int TZaznaczeniaDyzurow::ZaznaczeniaWiersza() const
{
    // End-of-queue marks count too, because they are also non-zero, so the result runs from 0 to
    // 3.
    int n = 0;
    for (const char* z : kZnaki)
        if (wykaz_.FieldByName(z).AsInteger() != 0)
            ++n;
    return n;
}

int TZaznaczeniaDyzurow::WolnaPara() const
{
    for (int i = 0; i < 3; ++i)
        if (wykaz_.FieldByName(kZnaki[i]).AsInteger() == 0)
            return i;
    // All three pairs are taken; callers must not pass this value on to UstawPare, which uses it
    // as an array index.
    return -1;
}

void TZaznaczeniaDyzurow::Edytuj()
{
    // Only a browsing dataset is switched to editing, so several UstawPare calls in a row share
    // one edit, and a row being inserted is left in its state.
    if (wykaz_.State() == TDataSetState::dsBrowse)
        wykaz_.Edit();
}

void TZaznaczeniaDyzurow::Zapisz()
{
    if (wykaz_.State() == TDataSetState::dsEdit || wykaz_.State() == TDataSetState::dsInsert)
        wykaz_.Post();
}

void TZaznaczeniaDyzurow::UstawPare(int para, int znak, TDateTime czas)
{
    // The row is left in edit mode and ilosc_ is untouched: the caller adjusts the count and
    // posts, usually through OpiszIZapisz.
    Edytuj();
    wykaz_.FieldByName(kZnaki[para]).SetAsInteger(znak);
    wykaz_.FieldByName(kCzasy[para]).SetAsDateTime(czas);
}

TDateTime TZaznaczeniaDyzurow::Dzien() const { return DateOf(wykaz_.FieldByName("DATA_OD").AsDateTime()); }

// Empties the first pair holding an hour mark.
void TZaznaczeniaDyzurow::UsunPierwszaGodzine()
{
    for (int i = 0; i < 3; ++i)
        if (wykaz_.FieldByName(kZnaki[i]).AsInteger() > 0) {
            // Returning after the first hit keeps it to one mark per call. When there is no hour
            // mark ilosc_ stays the same, and callers compare it before and after to learn that
            // nothing was removed.
            UstawPare(i, 0, 0);
            --ilosc_;
            return;
        }
}

// Lowering the limit: the hour marks go first, then the end-of-queue marks
// from the first pair on, so the row always comes within the limit.
bool TZaznaczeniaDyzurow::UsunPierwszaGodzineLubCofnij()
{
    const int przed = ilosc_;
    UsunPierwszaGodzine();
    if (ilosc_ != przed)
        return true;
    for (int i = 0; i < 3; ++i)
        if (wykaz_.FieldByName(kZnaki[i]).AsInteger() < 0) {
            UstawPare(i, 0, 0);
            --ilosc_;
            return true;
        }
    // False means the row holds no mark at all, which lets the caller's loop stop.
    return false;
}

void TZaznaczeniaDyzurow::OpiszIZapisz()
{
    // The flag is recomputed from the row's pairs, so it is right whichever method changed them.
    naKoncuZaznaczone_ = false;
    for (const char* z : kZnaki)
        if (wykaz_.FieldByName(z).AsInteger() < 0)
            naKoncuZaznaczone_ = true;
    std::vector<std::string> teksty;
    for (std::size_t i = 0; i < godziny_.size(); ++i) {
        bool znak = false;
        for (const char* z : kZnaki)
            if (wykaz_.FieldByName(z).AsInteger() == static_cast<std::int64_t>(i) + 1)
                znak = true;
        // Only slots that can be chosen take their tick from the row. Disabled ones keep the tick
        // PokazPozycje gave them for being full or blocked.
        if (godziny_[i].wlaczona) {
            godziny_[i].zaznaczona = znak;
            // Texts are gathered in list order, not in the order of the pairs, so the description
            // follows the slots.
            if (znak)
                teksty.push_back(godziny_[i].tekst);
        }
    }
    if (naKoncuWlaczone_ && naKoncuZaznaczone_)
        teksty.push_back(FormatDateTime("hh:nn", wykaz_.FieldByName("DATA_DO").AsDateTime()));
    Edytuj();
    // Three plain times fit: "08:00, 08:20, 08:40" is 19 characters. Slot texts that carry an
    // occupancy count are longer, and the end is then cut off.
    wykaz_.FieldByName("OpisZaznaczenia").SetAsString(JoinStrings(teksty, ", ").substr(0, 20));
    Zapisz();
}

// --- Showing a duty -------------------------------------------------------------

void TZaznaczeniaDyzurow::PokazDyzur()
{
    if (wykaz_.IsEmpty())
        return;
    const std::int64_t klucz = wykaz_.FieldByName("KLUCZ").AsInteger();
    // Repeated calls for the same duty do nothing, which keeps lista_ and the ticks. Code that
    // needs a rebuild has to set pokazany_ to 0 first, as OdznaczWszystko does.
    if (klucz == pokazany_)
        return;
    pokazany_ = klucz;
    TdmGrafiki::WyczyscListeZlecen(lista_);
    // The limit is jednorazowo_ + 1 marks, so it is derived back from the row: three marks give 2,
    // while one mark or none gives 0.
    jednorazowo_ = std::max(0, ZaznaczeniaWiersza() - 1);
    // While this is set, UstawNaKoncu ignores calls, so building the lists cannot be taken for a
    // user's choice. It is reset on the exception path as well, or that method would stay blocked.
    odczytGodzin_ = true;
    try {
        if (TrybAparatow)
            ZbudujGodzinyAparatow();
        else
            ZbudujGodzinyDyzuru();
    } catch (...) {
        odczytGodzin_ = false;
        throw;
    }
    odczytGodzin_ = false;
}

void TZaznaczeniaDyzurow::OdczytajPamiec()
{
    const TQelParamList p(wykaz_.FieldByName("PamiecDyzurow").AsString());
    // Sections are named "0", "1", "2" and so on, and reading stops at the first missing number,
    // so ZapiszPamiec has to number them without gaps.
    for (int i = 0; p.IsSection(IntToStr(i)); ++i) {
        const std::string s = IntToStr(i);
        auto g = std::make_unique<TGodzinaDyzuru>();
        g->aparat = StrToIntDef(p.ReadAsString(s, "aparat"), 0);
        g->godzina = p.ReadAsDateTime(s, "godzina");
        g->Zlecenie = StrToIntDef(p.ReadAsString(s, "zlecenie"), 0);
        g->ilZlecen = p.ReadAsInteger(s, "ilZlecen");
        g->lp = p.ReadAsInteger(s, "lp");
        g->jednorazowo = p.ReadAsInteger(s, "jednorazowo");
        g->lp_start = p.ReadAsInteger(s, "lp_start");
        g->opis = p.ReadAsString(s, "opis");
        lista_.push_back(std::move(g));
    }
}

void TZaznaczeniaDyzurow::ZapiszPamiec()
{
    // An empty list is not stored and JestPamiecDyzurow is not set, so the slots are fetched again
    // the next time this duty is built.
    if (lista_.empty())
        return;
    TQelParamList p;
    for (std::size_t i = 0; i < lista_.size(); ++i) {
        const std::string s = IntToStr(static_cast<std::int64_t>(i));
        const TGodzinaDyzuru& g = *lista_[i];
        p.WriteAsInteger(s, "aparat", g.aparat);
        p.WriteAsDateTime(s, "godzina", g.godzina);
        p.WriteAsInteger(s, "zlecenie", g.Zlecenie);
        p.WriteAsInteger(s, "ilZlecen", g.ilZlecen);
        p.WriteAsInteger(s, "lp", g.lp);
        p.WriteAsInteger(s, "jednorazowo", g.jednorazowo);
        p.WriteAsInteger(s, "lp_start", g.lp_start);
        p.WriteAsString(s, "opis", g.opis);
    }
    Edytuj();
    wykaz_.FieldByName("PamiecDyzurow").SetAsString(p.GetParamText());
    // This flag makes later builds read the stored slots instead of asking grafiki_, so it is
    // posted in the same edit as the text.
    wykaz_.FieldByName("JestPamiecDyzurow").SetAsBoolean(true);
    Zapisz();
}

void TZaznaczeniaDyzurow::PokazPozycje(std::vector<PozycjaWyboru>& out, const std::vector<const TGodzinaDyzuru*>& sloty,
                                       bool zlicznikiem) const
{
    out.clear();
    const std::int64_t jednorazowo = wykaz_.FieldByName("JEDNORAZOWO").AsInteger();
    for (const TGodzinaDyzuru* g : sloty) {
        PozycjaWyboru p;
        p.tekst = FormatDateTime("hh:nn", g->godzina);
        // The number of places shown comes from the duty row for a person's hours and from the
        // slot itself for devices. With 1 of 3 places taken the text reads "08:00   (  1 / 3)"; a
        // single place shows the time alone.
        const std::int64_t miejsca = zlicznikiem ? jednorazowo : g->jednorazowo;
        if (miejsca > 1)
            p.tekst += "   (  " + IntToStr(g->ilZlecen) + " / " + IntToStr(miejsca) + ")";
        // A slot can be chosen while its order number is not negative and it has a place left: 1
        // of 2 is open, 2 of 2 is not. Closed slots appear ticked, so a tick alone does not mean
        // that this person chose the slot.
        p.wlaczona = g->Zlecenie >= 0 && g->ilZlecen < g->jednorazowo;
        p.zaznaczona = !p.wlaczona;
        out.push_back(p);
    }
}

void TZaznaczeniaDyzurow::ZbudujGodzinyDyzuru()
{
    if (wykaz_.FieldByName("JestPamiecDyzurow").AsBoolean()) {
        OdczytajPamiec();
    } else {
        grafiki_.PobierzListeZlecenDyzuru(
            lista_, wykaz_.FieldByName("Data").AsDateTime(), TimeOf(wykaz_.FieldByName("Godz").AsDateTime()),
            TimeOf(wykaz_.FieldByName("Godz_do").AsDateTime()), wykaz_.FieldByName("KLUCZ").AsInteger(),
            static_cast<int>(wykaz_.FieldByName("LIMIT_W").AsInteger()),
            static_cast<int>(wykaz_.FieldByName("JEDNORAZOWO").AsInteger()),
            static_cast<int>(wykaz_.FieldByName("LP_START").AsInteger()), true, false);
        ZapiszPamiec();
    }
    std::vector<const TGodzinaDyzuru*> sloty;
    for (const auto& g : lista_)
        sloty.push_back(g.get());
    // godziny_ gets one entry per element of lista_ in the same order, and other methods use one
    // index for both.
    PokazPozycje(godziny_, sloty, true);
    for (const char* z : kZnaki) {
        const std::int64_t znak = wykaz_.FieldByName(z).AsInteger();
        // Marks start at 1 and the list at 0, so mark 3 ticks entry 2. A mark beyond the current
        // list is passed over.
        if (znak > 0 && znak <= static_cast<std::int64_t>(godziny_.size()))
            godziny_[static_cast<std::size_t>(znak - 1)].zaznaczona = true;
    }
    // The end of the queue opens only once the patients reach the norm, and not at all when
    // BlokadaNadmiarowych is set.
    naKoncuWlaczone_ = !BlokadaNadmiarowych &&
                       wykaz_.FieldByName("PacjenciOgolem").AsInteger() >= wykaz_.FieldByName("NormaPacjentow").AsInteger();
    naKoncuZaznaczone_ = false;
    for (const char* z : kZnaki)
        if (wykaz_.FieldByName(z).AsInteger() < 0)
            naKoncuZaznaczone_ = true;
}

// --- Person hours ---------------------------------------------------------------

void TZaznaczeniaDyzurow::ZaznaczGodzine(int i, bool zaznaczona)
{
    if (i < 0 || i >= static_cast<int>(godziny_.size()) || !godziny_[static_cast<std::size_t>(i)].wlaczona)
        return;
    PozycjaWyboru& p = godziny_[static_cast<std::size_t>(i)];
    int para = -1;
    for (int k = 0; k < 3; ++k)
        if (wykaz_.FieldByName(kZnaki[k]).AsInteger() == i + 1)
            para = k;
    if (zaznaczona) {
        if (para >= 0)
            return;
        // Room is made by dropping the earliest pair's hour. With jednorazowo_ 0 and slot 1
        // marked, ticking slot 3 empties that pair and then stores 3 in it, so the new choice
        // replaces the old one.
        while (ZaznaczeniaWiersza() >= jednorazowo_ + 1) {
            const int przed = ilosc_;
            UsunPierwszaGodzine();
            if (ilosc_ == przed) {
                // Only end-of-queue marks hold the limit: the tick is undone.
                p.zaznaczona = false;
                return;
            }
        }
        const std::size_t s = static_cast<std::size_t>(i);
        // A pair is free here, because the loop left fewer than jednorazowo_ + 1 marks and
        // jednorazowo_ is at most 2. The stored time joins the duty's day with the slot's time of
        // day.
        UstawPare(WolnaPara(), i + 1, Dzien() + TimeOf(lista_[s]->godzina));
        ++ilosc_;
    } else {
        if (para < 0)
            return;
        for (int k = 0; k < 3; ++k)
            if (wykaz_.FieldByName(kZnaki[k]).AsInteger() == i + 1) {
                UstawPare(k, 0, 0);
                --ilosc_;
                break;
            }
    }
    OpiszIZapisz();
}

void TZaznaczeniaDyzurow::UstawIloscJednorazowo(int k)
{
    // At most 2 extra marks are allowed, since the row has three pairs; a request for 5 becomes 2.
    jednorazowo_ = std::clamp(k, 0, 2);
    // With marks 2, -1, 5 and k = 0, the hours 2 and 5 go in turn and the end-of-queue mark
    // remains.
    while (ZaznaczeniaWiersza() > jednorazowo_ + 1)
        if (!UsunPierwszaGodzineLubCofnij())
            break;
    OpiszIZapisz();
}

void TZaznaczeniaDyzurow::UstawNaKoncu(bool zaznaczona)
{
    if (odczytGodzin_ || !naKoncuWlaczone_)
        return;
    if (zaznaczona) {
        const int para = WolnaPara();
        if (para < 0)
            return;
        // The end of the queue has no slot of its own, so it takes the time at which the duty
        // ends.
        UstawPare(para, -1, Dzien() + TimeOf(wykaz_.FieldByName("DATA_DO").AsDateTime()));
        ++ilosc_;
    } else {
        for (int k = 0; k < 3; ++k)
            if (wykaz_.FieldByName(kZnaki[k]).AsInteger() < 0) {
                UstawPare(k, 0, 0);
                --ilosc_;
                break;
            }
    }
    OpiszIZapisz();
}

void TZaznaczeniaDyzurow::UsunZaznaczeniaWiersza()
{
    for (int k = 0; k < 3; ++k)
        if (wykaz_.FieldByName(kZnaki[k]).AsInteger() != 0) {
            // Nothing is posted here; SzybkiWybor follows with OpiszIZapisz, which also brings the
            // ticks up to date.
            UstawPare(k, 0, 0);
            --ilosc_;
        }
}

bool TZaznaczeniaDyzurow::SzybkiWybor()
{
    PokazDyzur();
    // The quick choice works as a toggle: a row with marks is emptied and false is returned, as
    // nothing was chosen.
    if (ZaznaczeniaWiersza() > 0) {
        UsunZaznaczeniaWiersza();
        OpiszIZapisz();
        return false;
    }
    if (naKoncuWlaczone_) {
        UstawNaKoncu(!naKoncuZaznaczone_);
        return true;
    }
    bool cos = false;
    // Each pass takes one slot, the first that is open and unticked. ZaznaczGodzine refreshes the
    // ticks, so the next pass moves on to the following slot, until the limit is used up or no
    // slot is left.
    for (int proba = 0; proba < jednorazowo_ + 1; ++proba)
        for (std::size_t i = 0; i < godziny_.size(); ++i) {
            const PozycjaWyboru& p = godziny_[i];
            if (!p.wlaczona || p.zaznaczona)
                continue;
            if (FiltrGodzin) {
                const std::int64_t t = MsDnia(lista_[i]->godzina);
                // The start may lie up to one minute before FiltrOd, and the end is exclusive. For
                // 08:00 to 10:00, a slot at 07:59 passes and one at 10:00 does not.
                if (!(t + kMinutaMs >= MsDnia(FiltrOd) && t < MsDnia(FiltrDo)))
                    continue;
            }
            ZaznaczGodzine(static_cast<int>(i), true);
            cos = true;
            break;
        }
    return cos;
}

bool TZaznaczeniaDyzurow::PodwojneKlikniecie()
{
    PokazDyzur();
    // In device mode false means that some chosen device got no time. For hours the result of
    // SzybkiWybor is dropped, because emptying the row is a valid outcome too.
    if (TrybAparatow)
        return WybierzGodzinyAparatow();
    SzybkiWybor();
    return true;
}

// --- Over the whole list ----------------------------------------------------------

bool TZaznaczeniaDyzurow::ZaznaczWszystko()
{
    if (ilosc_ > 0)
        OdznaczWszystko();
    // PokazDyzur recomputes jednorazowo_ for each newly shown row, so the value is kept here and
    // put back before each quick choice.
    const int k = jednorazowo_;
    bool porazka = false;
    TDateTime ostatni = 0;
    wykaz_.DisableControls();
    try {
        for (wykaz_.First(); !wykaz_.Eof(); wykaz_.Next()) {
            const TDateTime dzien = Dzien();
            // At most one duty per day is taken: once a day is recorded in ostatni, rows of that
            // day or an earlier one are skipped. Rows with a non-blank Komplet are skipped as
            // well.
            if (dzien <= ostatni || !Trim(wykaz_.FieldByName("Komplet").AsString()).empty())
                continue;
            PokazDyzur();
            if (TrybAparatow) {
                // After the first failure no more device times are chosen, though the loop still
                // runs to the end. The day is recorded either way, unlike for hours, where a
                // failed duty leaves the day open for another one.
                if (!porazka && !WybierzGodzinyAparatow())
                    porazka = true;
                ostatni = dzien;
            } else {
                jednorazowo_ = k;
                if (SzybkiWybor())
                    ostatni = dzien;
            }
        }
    } catch (...) {
        // Each DisableControls needs its EnableControls, so the controls are switched back on
        // before the exception goes further.
        wykaz_.EnableControls();
        throw;
    }
    wykaz_.EnableControls();
    wykaz_.First();
    PokazDyzur();
    return !porazka;
}

void TZaznaczeniaDyzurow::OdznaczWszystko()
{
    wykaz_.DisableControls();
    for (wykaz_.First(); !wykaz_.Eof(); wykaz_.Next()) {
        // Rows with nothing to clear are skipped, which avoids an edit and a post for each of
        // them.
        if (ZaznaczeniaWiersza() == 0 && wykaz_.FieldByName("OpisZaznaczenia").AsString().empty() &&
            wykaz_.FieldByName("GodzAparatow").AsString().empty())
            continue;
        wykaz_.Edit();
        for (int k = 0; k < 3; ++k) {
            wykaz_.FieldByName(kZnaki[k]).SetAsInteger(0);
            wykaz_.FieldByName(kCzasy[k]).Clear();
        }
        wykaz_.FieldByName("OpisZaznaczenia").SetAsString("");
        wykaz_.FieldByName("GodzAparatow").SetAsString("");
        wykaz_.Post();
    }
    wykaz_.EnableControls();
    ilosc_ = 0;
    aparatyPacjenta_.clear();
    wykaz_.First();
    // The first row may be the one already shown; without this reset PokazDyzur would return early
    // and leave the old ticks in the lists.
    pokazany_ = 0;
    PokazDyzur();
}

TDateTime TZaznaczeniaDyzurow::PierwszaWolna(const TQelOpenDataObject& AWarunki, TDateTime AOd)
{
    std::vector<TOpisAparatu> wybrane;
    if (TrybAparatow)
        for (const AparatOsoby& a : Aparaty)
            if (a.wybrany)
                wybrane.push_back(a.opis);
    // The null pointer says that devices play no part, which differs from an empty list in device
    // mode when none is chosen.
    return grafiki_.PierwszaWolna(AWarunki, DateOf(AOd), false, TrybAparatow ? &wybrane : nullptr);
}

// --- Devices ----------------------------------------------------------------------

std::vector<const TGodzinaDyzuru*> TZaznaczeniaDyzurow::SlotyAparatu(std::int64_t aparat) const
{
    // lista_ holds the slots of several devices together. A device's position is an index into
    // this filtered list, not into lista_. The pointers belong to lista_ and must not be used
    // after it is cleared.
    std::vector<const TGodzinaDyzuru*> out;
    for (const auto& g : lista_)
        if (g->aparat == aparat)
            out.push_back(g.get());
    return out;
}

const AparatOsoby* TZaznaczeniaDyzurow::Aparat(std::int64_t klucz) const
{
    for (const AparatOsoby& a : Aparaty)
        if (a.opis.klucz == klucz)
            return &a;
    return nullptr;
}

void TZaznaczeniaDyzurow::ZbudujGodzinyAparatow()
{
    if (wykaz_.FieldByName("JestPamiecDyzurow").AsBoolean()) {
        OdczytajPamiec();
    } else {
        // Slots are fetched for all devices, chosen or not, so ticking another one later needs
        // only PokazRezerwacjeAparatow.
        for (const AparatOsoby& a : Aparaty)
            grafiki_.PobierzListeZlecenAparatu(
                a.opis.klucz, lista_, wykaz_.FieldByName("Data").AsDateTime(),
                TimeOf(wykaz_.FieldByName("Godz").AsDateTime()), TimeOf(wykaz_.FieldByName("Godz_do").AsDateTime()),
                wykaz_.FieldByName("KLUCZ").AsInteger(), a.opis.limit_w, a.opis.jednorazowo, a.opis.ilosc,
                static_cast<int>(wykaz_.FieldByName("LP_START").AsInteger()), true, false);
        ZapiszPamiec();
    }
    aparatyPacjenta_.clear();
    // Each line has the form device=position, so "12=3" means the fourth slot of device 12. Lines
    // without "=", with an unknown device or with a position outside its slots are dropped.
    for (const std::string& linia : SplitString(wykaz_.FieldByName("GodzAparatow").AsString(), "\n")) {
        const std::size_t rowne = linia.find('=');
        if (rowne == std::string::npos)
            continue;
        const std::int64_t aparat = StrToIntDef(Trim(linia.substr(0, rowne)), 0);
        // The default of -1 makes an unreadable position fail the range check below instead of
        // passing as slot 0.
        const std::int64_t pozycja = StrToIntDef(Trim(linia.substr(rowne + 1)), -1);
        const AparatOsoby* a = Aparat(aparat);
        const auto sloty = SlotyAparatu(aparat);
        if (!a || pozycja < 0 || pozycja >= static_cast<std::int64_t>(sloty.size()))
            continue;
        CzasAparatu c;
        c.aparat = aparat;
        c.pozycja = static_cast<int>(pozycja);
        c.poczatekMs = MsDnia(sloty[static_cast<std::size_t>(pozycja)]->godzina);
        // limit_w is in minutes: a start at 08:00 (28800000 ms) with 20 minutes ends at 30000000
        // ms, or 08:20. Without a length the interval is empty.
        c.koniecMs = a->opis.limit_w > 0 ? c.poczatekMs + a->opis.limit_w * kMinutaMs : c.poczatekMs;
        aparatyPacjenta_.push_back(c);
    }
    PokazRezerwacjeAparatow();
}

// Two device times overlap when each starts before the other ends; an
// empty interval (a device without a slot length) overlaps nothing.
bool TZaznaczeniaDyzurow::Zazebia(std::int64_t aparat, std::int64_t od, std::int64_t doKiedy) const
{
    if (doKiedy <= od)
        return false;
    // The device's own time is left out, since DodajCzas would replace it. Times that only touch
    // are allowed: 08:00 - 08:20 and 08:20 - 08:40 do not overlap.
    for (const CzasAparatu& c : aparatyPacjenta_)
        if (c.aparat != aparat && c.koniecMs > c.poczatekMs && od < c.koniecMs && doKiedy > c.poczatekMs)
            return true;
    return false;
}

void TZaznaczeniaDyzurow::DodajCzas(const CzasAparatu& c)
{
    // Removing the old entry first keeps one time per device.
    UsunCzas(c.aparat);
    aparatyPacjenta_.push_back(c);
}

void TZaznaczeniaDyzurow::UsunCzas(std::int64_t aparat)
{
    std::erase_if(aparatyPacjenta_, [&](const CzasAparatu& c) { return c.aparat == aparat; });
}

void TZaznaczeniaDyzurow::ZapiszGodzAparatow()
{
    std::vector<std::string> linie;
    for (const CzasAparatu& c : aparatyPacjenta_)
        linie.push_back(IntToStr(c.aparat) + "=" + IntToStr(c.pozycja));
    Edytuj();
    wykaz_.FieldByName("GodzAparatow").SetAsString(JoinStrings(linie, "\n"));
    Zapisz();
}

void TZaznaczeniaDyzurow::PokazRezerwacjeAparatow()
{
    // Guards against a nested call while the lists and the row are being rewritten.
    if (obslugaRezerwacji_)
        return;
    obslugaRezerwacji_ = true;
    // The selection is remembered by device key, because sorting can move the device to another
    // index.
    const std::int64_t poprzedni =
        wybranaRezerwacja_ >= 0 && wybranaRezerwacja_ < static_cast<int>(aparatyRezerwacji_.size())
            ? aparatyRezerwacji_[static_cast<std::size_t>(wybranaRezerwacja_)]
            : 0;
    std::vector<std::pair<std::string, std::int64_t>> wpisy;
    for (const AparatOsoby& a : Aparaty) {
        if (!a.wybrany)
            continue;
        // Thirteen spaces are as wide as "08:00 - 08:20", so names line up. Spaces sort before
        // digits, which puts devices without a time first.
        std::string czas(13, ' ');
        for (const CzasAparatu& c : aparatyPacjenta_)
            if (c.aparat == a.opis.klucz)
                czas = Godzina(c.poczatekMs) + " - " + Godzina(c.koniecMs);
        wpisy.emplace_back(czas + " " + a.opis.nazwa, a.opis.klucz);
    }
    std::stable_sort(wpisy.begin(), wpisy.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    rezerwacje_.clear();
    aparatyRezerwacji_.clear();
    wybranaRezerwacja_ = -1;
    for (const auto& [tekst, klucz] : wpisy) {
        if (klucz == poprzedni)
            wybranaRezerwacja_ = static_cast<int>(rezerwacje_.size());
        rezerwacje_.push_back(PozycjaWyboru{tekst, true, false});
        // Both vectors grow together, so a reservation's index also finds its device key.
        aparatyRezerwacji_.push_back(klucz);
    }
    // The row's mark follows the device times: the earliest start is the duty's time.
    std::int64_t najwczesniej = -1;
    for (const CzasAparatu& c : aparatyPacjenta_)
        if (najwczesniej < 0 || c.poczatekMs < najwczesniej)
            najwczesniej = c.poczatekMs;
    // In device mode only the first pair is used and the row counts once in ilosc_, however many
    // devices have times. The old mark is read before it is overwritten, so the count changes only
    // when the row goes from empty to marked or back.
    const bool znak = wykaz_.FieldByName(kZnaki[0]).AsInteger() != 0;
    if (najwczesniej < 0) {
        if (znak) {
            UstawPare(0, 0, 0);
            wykaz_.FieldByName("OpisZaznaczenia").SetAsString("");
            Zapisz();
            --ilosc_;
        }
    } else {
        UstawPare(0, 1, Dzien() + CzasZMs(najwczesniej));
        wykaz_.FieldByName("OpisZaznaczenia").SetAsString(Godzina(najwczesniej));
        Zapisz();
        if (!znak)
            ++ilosc_;
    }
    obslugaRezerwacji_ = false;
    PokazGodzinyAparatu();
}

void TZaznaczeniaDyzurow::PokazGodzinyAparatu()
{
    godzinyAparatu_.clear();
    if (aparatyRezerwacji_.empty())
        return;
    // With no reservation selected, the first one in the sorted list is used;
    // ZaznaczGodzineAparatu applies the same rule, so a tick goes to the device whose hours are
    // shown.
    const std::int64_t aparat =
        aparatyRezerwacji_[static_cast<std::size_t>(wybranaRezerwacja_ >= 0 ? wybranaRezerwacja_ : 0)];
    PokazPozycje(godzinyAparatu_, SlotyAparatu(aparat), false);
    for (const CzasAparatu& c : aparatyPacjenta_)
        if (c.aparat == aparat && c.pozycja < static_cast<int>(godzinyAparatu_.size()))
            godzinyAparatu_[static_cast<std::size_t>(c.pozycja)].zaznaczona = true;
}

void TZaznaczeniaDyzurow::WybierzAparat(int i, bool wybrany)
{
    if (AparatyZablokowane() || i < 0 || i >= static_cast<int>(Aparaty.size()))
        return;
    // A time already held by the device stays in aparatyPacjenta_ when it is unticked; only its
    // reservation line disappears.
    Aparaty[static_cast<std::size_t>(i)].wybrany = wybrany;
    PokazRezerwacjeAparatow();
}

void TZaznaczeniaDyzurow::WybierzRezerwacje(int i)
{
    wybranaRezerwacja_ = i >= 0 && i < static_cast<int>(aparatyRezerwacji_.size()) ? i : -1;
    PokazGodzinyAparatu();
}

void TZaznaczeniaDyzurow::ZaznaczGodzineAparatu(int p, bool zaznaczona)
{
    if (aparatyRezerwacji_.empty() || p < 0 || p >= static_cast<int>(godzinyAparatu_.size()))
        return;
    const std::int64_t aparat =
        aparatyRezerwacji_[static_cast<std::size_t>(wybranaRezerwacja_ >= 0 ? wybranaRezerwacja_ : 0)];
    if (!zaznaczona) {
        UsunCzas(aparat);
        ZapiszGodzAparatow();
        PokazRezerwacjeAparatow();
        return;
    }
    const AparatOsoby* a = Aparat(aparat);
    const auto sloty = SlotyAparatu(aparat);
    CzasAparatu c;
    c.aparat = aparat;
    c.pozycja = p;
    // p fits both lists, as godzinyAparatu_ was built from SlotyAparatu for this same device.
    c.poczatekMs = MsDnia(sloty[static_cast<std::size_t>(p)]->godzina);
    c.koniecMs = a && a->opis.limit_w > 0 ? c.poczatekMs + a->opis.limit_w * kMinutaMs : c.poczatekMs;
    // The check comes before DodajCzas, so on a conflict the tick is undone and both the stored
    // times and the row stay as they were.
    if (Zazebia(aparat, c.poczatekMs, c.koniecMs)) {
        godzinyAparatu_[static_cast<std::size_t>(p)].zaznaczona = false;
        throw Error(kZazebienie);
    }
    DodajCzas(c);
    ZapiszGodzAparatow();
    PokazRezerwacjeAparatow();
}

bool TZaznaczeniaDyzurow::WybierzGodzinyAparatow()
{
    // A second call on a marked row clears its device times and counts as success.
    if (wykaz_.FieldByName(kZnaki[0]).AsInteger() != 0 || !aparatyPacjenta_.empty()) {
        aparatyPacjenta_.clear();
        ZapiszGodzAparatow();
        PokazRezerwacjeAparatow();
        return true;
    }
    // The longest slots first.
    std::vector<const AparatOsoby*> wybrane;
    for (const AparatOsoby& a : Aparaty)
        if (a.wybrany)
            wybrane.push_back(&a);
    // Long slots are harder to fit, so they choose first. If one device has 40 minutes at 08:00
    // and another has 20-minute slots from 08:00, the second one's 08:00 and 08:20 overlap and it
    // gets 08:40.
    std::stable_sort(wybrane.begin(), wybrane.end(),
                     [](const AparatOsoby* x, const AparatOsoby* y) { return x->opis.limit_w > y->opis.limit_w; });
    bool wszystkie = true;
    for (const AparatOsoby* a : wybrane) {
        const auto sloty = SlotyAparatu(a->opis.klucz);
        bool jest = false;
        for (std::size_t p = 0; p < sloty.size() && !jest; ++p) {
            const TGodzinaDyzuru& g = *sloty[p];
            if (g.Zlecenie < 0 || g.ilZlecen >= g.jednorazowo)
                continue;
            CzasAparatu c;
            c.aparat = a->opis.klucz;
            c.pozycja = static_cast<int>(p);
            c.poczatekMs = MsDnia(g.godzina);
            c.koniecMs = a->opis.limit_w > 0 ? c.poczatekMs + a->opis.limit_w * kMinutaMs : c.poczatekMs;
            if (Zazebia(c.aparat, c.poczatekMs, c.koniecMs))
                continue;
            DodajCzas(c);
            jest = true;
        }
        // One device without a fitting slot does not undo the others: the times found are still
        // saved, and only the result reports the gap.
        if (!jest)
            wszystkie = false;
    }
    ZapiszGodzAparatow();
    PokazRezerwacjeAparatow();
    return wszystkie;
}

} // namespace qel
