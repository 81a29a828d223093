// The fixed-asset module's values: a document item applied to the current
// record (and, for a transfer of equipment, to its target record), and the
// record's calculated descriptions and values at the module's period.
#include "dSrodki.h"

#include "DokumentySrodka.h"
#include "OpisySrodka.h"
#include "PodmiotyNazwy.h"
#include "PozycjeSrodka.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelText.h"

#include <array>

namespace qel {

namespace {

// The value fields of one plan, filled from the sums.
constexpr const char* kPolaPlanu[] = {
    "Wart_ogolem", "Amort_ogolem", "Wart_netto",  "Wart_ogolem_BO",    "Amort_ogolem_BO", "Wart_netto_BO",
    "WPrzychod",   "WRozchod",     "APrzychod",   "ARozchod",          "WObrRoku",        "AObrRoku",
    "Wart_korekty", "Amort_korekty", "Wart_przych_rozch", "Amort_umorzenia", "Amort_roku", "wart_bm",
    "amort_bm"};

// The order must match the array procenty in ObliczWartosci, which is paired with it by position.
// The last name is also treated apart there, so a new field must not be added after it.
constexpr const char* kPolaProcentow[] = {"Proc_kup",          "Proc_nkup",        "Proc_nkup8",
                                          "Proc_kup_reszta",   "Proc_nkup_reszta", "Proc_nkup8_reszta",
                                          "Proc_reszta"};

// Paired by position with the year-end parts in ObliczWartosci: three of the value, then three of
// the depreciation.
constexpr const char* kPolaKoncaRoku[] = {"WKUP_BO", "WNKUP_BO", "WNKUP8_BO", "AKUP_BO", "ANKUP_BO", "ANKUP8_BO"};

Decimal Pole(TQelClientDataSet& ds, const std::string& pole)
{
    return srodki::Kwota(ds.FieldByName(pole).AsFloat());
}

void UstawKwote(TQelClientDataSet& ds, const std::string& pole, const Decimal& kwota)
{
    ds.FieldByName(pole).SetAsFloat(kwota.ToDouble());
}

// A field the dataset does not have is passed over, so one calculation can serve datasets with
// different sets of calculated fields.
void UstawPole(TQelFields& pola, const std::string& nazwa, const Variant& wartosc)
{
    if (TQelField* f = pola.FindField(nazwa))
        f->SetAsVariant(wartosc);
}

// A record left without pieces is liquidated; one given pieces again works.
void StanWedlugIlosci(TQelClientDataSet& ds)
{
    // Zero pieces set STAN to L. With pieces only L is changed, to C; a record in another state
    // keeps it.
    if (FieldInt(ds, "ILOSC") == 0)
        ds.FieldByName("STAN").SetAsString("L");
    else if (TrimmedText(ds, "STAN") == "L")
        ds.FieldByName("STAN").SetAsString("C");
}

} // namespace

// ---------------------------------------------------------------------------
// Applying an item

std::string TdmSrodki::UstawienieDefinicji(const char* sekcja, const std::string& klucz)
{
    // Without the accounting documents' module there is no definition to read, and the setting is
    // returned as an empty text.
    if (!dmDokumentyKsiegowe)
        return {};
    const TQelParamList dane(dmDokumentyKsiegowe->DefinitionData());
    return Trim(dane.ReadAsString(sekcja, klucz));
}

bool TdmSrodki::WartoscBrutto()
{
    return UstawienieDefinicji("PrzyjecieDoEwidencji", "WartoscSrodka") == "B";
}

// Applies one item to the current asset for one plan. The record is left in edit and not posted,
// so two calls, one for each plan, can gather in one save.
void TdmSrodki::DoSrodka(const srodki::KwotyDoSrodka& k, const std::string& ABilans)
{
    // Cleared on each call, so the flag speaks only of the latest one. CofniecieWyposazenia may
    // set it again further down.
    doUsuniecia_ = false;
    TQelClientDataSet& s = SrodkiTrwale;
    if (!Editing(s))
        s.Edit();
    const std::string typ = TrimmedText(PozycjeDokSrodkow, "TYP_NALICZENIA");
    const srodki::Plan plan = ABilans == "1" ? srodki::kBilansowy : srodki::kPodatkowy;
    const bool podatkowy = plan == srodki::kPodatkowy;
    // Equipment is moved in the tax plan's call only. Moving it in the balance plan's call as well
    // would shift the pieces twice for one item.
    const bool przeniesienie = typ == "-" && podatkowy && TrimmedText(s, "KSIEGOWOSC") == "2";
    // The move must come before the columns are read: it writes ILOSC and the running values into
    // the record, and the copy below has to start from the moved figures.
    if (przeniesienie) {
        if (k.kasowanie)
            CofniecieWyposazenia(k);
        else
            PrzeniesienieWyposazenia(k);
    }
    // The record's columns of the plan, the item applied, and back.
    const std::string& b = ABilans;
    srodki::KolumnySrodka kol;
    // A reference into kol, so the changes made by DoSrodkaKwoty are seen through p, while z
    // further down shows the figures before them.
    srodki::KolumnyPlanu& p = kol.plany[plan];
    p.wartPocz = Pole(s, "WART_POCZ" + b);
    p.wartPoczRoku = Pole(s, "WART_POCZ_ROKU" + b);
    p.wartBo = Pole(s, "WART_BO" + b);
    p.amortBo = Pole(s, "AMORT_BO" + b);
    p.wartBiezaca = Pole(s, "WART_BIEZACA" + b);
    p.amortBiezaca = Pole(s, "AMORT_BIEZACA" + b);
    kol.ilosc = static_cast<int>(FieldInt(s, "ILOSC"));
    kol.stan = TrimmedText(s, "STAN");
    const std::string dane = FieldText(s, "DANE");
    kol.czesci = srodki::CzesciZDanych(dane);
    // Taken after all columns are read and before the item is applied; it serves only to find out
    // what changed.
    const srodki::KolumnySrodka przed = kol;
    // A transfer of equipment has moved its amounts already: only the parts grow.
    srodki::DoSrodkaKwoty(kol, przeniesienie ? "-" : typ, k, plan,
                          typ == "P" && podatkowy && !przeniesienie && WartoscBrutto());
    const srodki::KolumnyPlanu& z = przed.plany[plan];
    const std::pair<const char*, std::pair<const Decimal*, const Decimal*>> kolumny[] = {
        {"WART_POCZ", {&z.wartPocz, &p.wartPocz}},         {"WART_POCZ_ROKU", {&z.wartPoczRoku, &p.wartPoczRoku}},
        {"WART_BO", {&z.wartBo, &p.wartBo}},               {"AMORT_BO", {&z.amortBo, &p.amortBo}},
        {"WART_BIEZACA", {&z.wartBiezaca, &p.wartBiezaca}}, {"AMORT_BIEZACA", {&z.amortBiezaca, &p.amortBiezaca}}};
    // Only columns whose value differs are written, so those the item did not affect are not set
    // again through the float conversion.
    for (const auto& [kolumna, wartosci] : kolumny)
        if (!(*wartosci.first == *wartosci.second))
            UstawKwote(s, kolumna + b, *wartosci.second);
    if (kol.ilosc != przed.ilosc)
        s.FieldByName("ILOSC").SetAsInteger(kol.ilosc);
    if (kol.stan != przed.stan)
        s.FieldByName("STAN").SetAsString(kol.stan);
    if (kol.czesci == przed.czesci)
        return;
    // The memo starts from the existing DANE text, and just the six parts are written over, so
    // that other entries kept there are not dropped.
    TQelParamList memo(dane);
    const std::pair<const char*, std::pair<const char*, const Decimal*>> czesci[] = {
        {"Wartosc", {"KUP", &kol.czesci.wkup}}, {"Wartosc", {"NKUP", &kol.czesci.wnkup}},
        {"Wartosc", {"NKUP8", &kol.czesci.wnkup8}}, {"Amort", {"KUP", &kol.czesci.akup}},
        {"Amort", {"NKUP", &kol.czesci.ankup}},    {"Amort", {"NKUP8", &kol.czesci.ankup8}}};
    for (const auto& [sekcja, czesc] : czesci)
        memo.WriteAsFloat(sekcja, czesc.first, czesc.second->ToDouble());
    s.FieldByName("DANE").SetAsString(memo.GetParamText());
}

// Loads the target into SrodekPrzeniesiony in place of its former contents. The result is false
// when no record has that key.
bool TdmSrodki::OtworzCel(std::int64_t kluczCelu)
{
    Otworz(SrodekPrzeniesiony, "SELECT * FROM SRODKITRWALE WHERE KLUCZ = ?", {Variant(kluczCelu)});
    return !SrodekPrzeniesiony.IsEmpty();
}

// The quantity and the running values move from the record to the target
// (negated amounts move them back).
void TdmSrodki::PrzeniesWartosci(const srodki::KwotyDoSrodka& k)
{
    TQelClientDataSet& s = SrodkiTrwale;
    TQelClientDataSet& t = SrodekPrzeniesiony;
    if (!Editing(t))
        t.Edit();
    // What leaves the record enters the target, so their sum stays the same. Moving 3 of 10 pieces
    // worth 300 out of 1000 leaves 7 pieces and 700, and the target gains 3 and 300. With -3 and
    // -300 the same lines bring them back.
    UstawKwote(s, "WART_BIEZACA", srodki::Odejmij(Pole(s, "WART_BIEZACA"), k.wr));
    UstawKwote(s, "AMORT_BIEZACA", srodki::Odejmij(Pole(s, "AMORT_BIEZACA"), k.ar));
    s.FieldByName("ILOSC").SetAsInteger(FieldInt(s, "ILOSC") - k.ilosc);
    UstawKwote(t, "WART_BIEZACA", srodki::Dodaj(Pole(t, "WART_BIEZACA"), k.wr));
    UstawKwote(t, "AMORT_BIEZACA", srodki::Dodaj(Pole(t, "AMORT_BIEZACA"), k.ar));
    t.FieldByName("ILOSC").SetAsInteger(FieldInt(t, "ILOSC") + k.ilosc);
}

// Finds or creates the record that receives the equipment and moves the amounts to it. If no
// target is found and all pieces go, the record itself changes its unit and location and no second
// record arises.
void TdmSrodki::PrzeniesienieWyposazenia(const srodki::KwotyDoSrodka& k)
{
    TQelClientDataSet& s = SrodkiTrwale;
    TQelClientDataSet& p = PozycjeDokSrodkow;
    TQelClientDataSet& t = SrodekPrzeniesiony;
    const std::int64_t zaklad = FieldInt(DokumentySrodkow, "ZAKLAD");
    const std::string polozenie = TrimmedText(p, "POLOZENIE");
    std::int64_t cel = FieldInt(p, "SRODEKPRZENIESIONY");
    // A target already noted in the item is used first, so a later change of the item reaches the
    // same record. The search can be switched off by BezAutomatycznegoDolaczania.
    if (cel <= 0 && !BezAutomatycznegoDolaczania) {
        // A fitting target holds the same SRODEK in the receiving unit and is not the record
        // itself. When the item names a location, that must agree too.
        std::string sql = "SELECT FIRST 1 KLUCZ FROM SRODKITRWALE WHERE SRODEK = ? AND ZAKLAD = ? AND KLUCZ <> ?";
        std::vector<Variant> params{Variant(FieldInt(s, "SRODEK")), Variant(zaklad), Variant(FieldInt(s, "KLUCZ"))};
        if (!polozenie.empty()) {
            sql += " AND POLOZENIE = ?";
            params.emplace_back(polozenie);
        }
        // Ordering by key makes the choice repeatable: among several fitting records the one with
        // the lowest key is taken.
        cel = work_.Value(sql + " ORDER BY KLUCZ", params).AsInteger();
    }
    // A noted key whose record no longer exists counts as no target, and the code goes on to move
    // the record or create a new one.
    const bool jestCel = cel > 0 && OtworzCel(cel);
    // The record's pieces are compared before anything is moved, so equality means that the
    // transfer takes all of them.
    if (!jestCel && FieldInt(s, "ILOSC") == FieldInt(p, "ILOSC")) {
        // Every piece moves: the record itself goes to the document's unit.
        s.FieldByName("ZAKLAD").SetAsInteger(zaklad);
        s.FieldByName("POLOZENIE").SetAsString(polozenie);
    } else {
        if (!jestCel) {
            const std::int64_t klucz = NowyKlucz("DAJ_SRODKITRWALE");
            // No record has the new key yet, so this opens an empty result with the table's
            // columns, ready for Append.
            Otworz(t, "SELECT * FROM SRODKITRWALE WHERE KLUCZ = ?", {Variant(klucz)});
            t.Append();
            t.FieldByName("KLUCZ").SetAsInteger(klucz);
            t.FieldByName("SRODEK").SetAsInteger(FieldInt(s, "SRODEK"));
            t.FieldByName("ZAKLAD").SetAsInteger(zaklad);
            if (FieldInt(s, "DOSTAWCA") > 0)
                t.FieldByName("DOSTAWCA").SetAsInteger(FieldInt(s, "DOSTAWCA"));
            // The new record inherits the descriptive and depreciation settings of its source.
            // POLOZENIE and STAN are only starting values and are settled again after the move.
            for (const char* pole : {"NR_INWENT", "NR_FABRYCZNY", "ROK_PRODUKCJI", "PODZIAL", "KSIEGOWOSC", "POLOZENIE",
                                     "STAN", "AMORTYZACJA", "BILANSOWY", "CENNOSC", "SEZONOWY", "POCZ_SEZONU",
                                     "DLUGOSC_SEZONU", "DATA_ZAK"})
                t.FieldByName(pole).SetValue(s.FieldByName(pole).Value());
            // PrzeniesWartosci adds to what the target holds, so a new record must start from 0
            // and not from null.
            for (const char* pole : {"ILOSC", "WART_BIEZACA", "AMORT_BIEZACA"})
                t.FieldByName(pole).SetAsInteger(0);
        }
        PrzeniesWartosci(k);
        t.FieldByName("POLOZENIE").SetAsString(polozenie);
        // The state is set after the pieces arrive: a target that stood as L becomes C again once
        // it has some.
        StanWedlugIlosci(t);
        t.Post();
        t.ApplyUpdates(0);
        if (!Editing(p))
            p.Edit();
        // The target is saved first and its key then noted in the item. That key leads a later
        // change, or the undoing in CofniecieWyposazenia, to the right record.
        p.FieldByName("SRODEKPRZENIESIONY").SetAsInteger(FieldInt(t, "KLUCZ"));
    }
    t.Close();
    // The source is judged last, with its final quantity. A transfer that empties it turns it to
    // L, while a record moved whole keeps its pieces.
    StanWedlugIlosci(s);
}

// Undoes a transfer when its item is removed. The amounts in k are already negated, so the same
// routine that moved them forward brings them back.
void TdmSrodki::CofniecieWyposazenia(const srodki::KwotyDoSrodka& k)
{
    TQelClientDataSet& s = SrodkiTrwale;
    TQelClientDataSet& p = PozycjeDokSrodkow;
    TQelClientDataSet& t = SrodekPrzeniesiony;
    // Unit and location are restored in every case, because a record moved whole has no target,
    // and this is then all there is to undo.
    s.FieldByName("ZAKLAD").SetValue(DokumentySrodkow.FieldByName("ZAKLAD_POCH").Value());
    s.FieldByName("POLOZENIE").SetValue(p.FieldByName("STAREPOLOZENIE").Value());
    const std::int64_t cel = FieldInt(p, "SRODEKPRZENIESIONY");
    if (cel > 0 && OtworzCel(cel)) {
        PrzeniesWartosci(k);
        // The target is marked as liquidated only when nothing is left on it; pieces it held from
        // elsewhere keep its state unchanged.
        if (FieldInt(t, "ILOSC") == 0)
            t.FieldByName("STAN").SetAsString("L");
        t.Post();
        t.ApplyUpdates(0);
        // A target emptied and named by no other document goes with the item.
        const bool nazwany =
            FieldInt(t, "ILOSC") != 0 ||
            work_.Value("SELECT COUNT(DOKUMENT) FROM POZYCJEDOKSRODKOW WHERE DOKUMENT <> ? AND "
                        "(SRODEKWEWIDENCJI = ? OR SRODEKPRZENIESIONY = ? OR "
                        "SRODEKWEWIDENCJI IN (SELECT KLUCZ FROM SRODKITRWALE WHERE ZESTAW = ?))",
                        {Variant(FieldInt(p, "DOKUMENT")), Variant(cel), Variant(cel), Variant(cel)})
                    .AsInteger() > 0;
        if (nazwany)
            t.Close();
        else
            doUsuniecia_ = true;
    }
    // The pieces are back by now, so a source that the transfer had turned to L becomes C again.
    StanWedlugIlosci(s);
}

// ---------------------------------------------------------------------------
// Calculated fields

void TdmSrodki::DodajPolaObliczane(TQelClientDataSet& ds)
{
    const auto dodaj = [&ds](const std::string& nazwa, TFieldType typ, int rozmiar = 0) {
        ds.AddField(nazwa, typ, rozmiar, TFieldKind::fkCalculated);
    };
    dodaj("OpisZakladu", TFieldType::ftString, 120);
    dodaj("OpisOdpowiada", TFieldType::ftString, 120);
    dodaj("OpisDostawcy", TFieldType::ftString, 120);
    dodaj("OpisRodzaju", TFieldType::ftString, 60);
    dodaj("OpisKlasyfikacji", TFieldType::ftString, 200);
    dodaj("OpisZestawu", TFieldType::ftString, 160);
    for (const char* pole : {"SaDokumenty", "SaDokumentyAmo", "SaDokumentyAmoWRoku"})
        dodaj(pole, TFieldType::ftBoolean);
    dodaj("IloscDokumentow", TFieldType::ftInteger);
    dodaj("OstatniDokument", TFieldType::ftInteger);
    DodajPolaWartosci(ds);
}

// Kept apart from the descriptions so that a dataset needing values alone can be given just these
// fields.
void TdmSrodki::DodajPolaWartosci(TQelClientDataSet& ds)
{
    const auto dodaj = [&ds](const std::string& nazwa, TFieldType typ) {
        ds.AddField(nazwa, typ, 0, TFieldKind::fkCalculated);
    };
    // Each plan has its own set of fields, told apart by the suffix: Wart_netto for the tax plan
    // and Wart_netto1 for the balance plan.
    for (const std::string b : {"", "1"}) {
        for (const char* pole : kPolaPlanu)
            dodaj(pole + b, TFieldType::ftFloat);
        dodaj("mc_ost_naliczenia" + b, TFieldType::ftInteger);
    }
    for (const char* pole : {"IPrzychod", "IRozchod", "IStan"})
        dodaj(pole, TFieldType::ftInteger);
    dodaj("DataDostawy", TFieldType::ftDateTime);
    dodaj("DataLikwidacji", TFieldType::ftDateTime);
    for (const char* pole : kPolaProcentow)
        dodaj(pole, TFieldType::ftFloat);
    for (const char* pole : kPolaKoncaRoku)
        dodaj(pole, TFieldType::ftFloat);
}

// Fills a record's descriptions each time its fields are calculated. It uses calcQuery_, kept
// apart from query_, so a calculation does not disturb a result being read there.
void TdmSrodki::ObliczSrodkiTrwale(TQelFields& pola)
{
    const int klucz = static_cast<int>(pola.IntOf("KLUCZ"));
    const std::int64_t srodek = pola.IntOf("SRODEK");
    const std::string rodzaj = Trim(pola.TextOf("KSIEGOWOSC"));
    UstawPole(pola, "OpisZakladu", Variant(NazwaPodmiotuWZapytaniu(calcQuery_, "M", pola.IntOf("ZAKLAD"))));
    UstawPole(pola, "OpisOdpowiada", Variant(NazwaPodmiotuWZapytaniu(calcQuery_, "P", pola.IntOf("ODPOWIEDZIALNY"))));
    UstawPole(pola, "OpisDostawcy", Variant(NazwaPodmiotuWZapytaniu(calcQuery_, "K", pola.IntOf("DOSTAWCA"))));
    // The item's group and KST symbol: as edited when the item is current.
    std::string grupa, sww;
    // The open index item is preferred because it may hold changes not yet saved; the description
    // then agrees with what the user is editing.
    if (Indeks.Active() && !Indeks.IsEmpty() && FieldInt(Indeks, "KLUCZ") == srodek) {
        grupa = FieldText(Indeks, "GRUPA");
        sww = FieldText(Indeks, "SWW");
    } else if (srodek > 0) {
        // For another item the two fields are read from the table. If the key is not found, group
        // and symbol stay empty.
        calcQuery_.QuickExecSQL("SELECT GRUPA, SWW FROM INDEKS WHERE KLUCZ = ?", {}, {Variant(srodek)});
        if (!calcQuery_.IsEmpty()) {
            grupa = FieldText(calcQuery_, "GRUPA");
            sww = FieldText(calcQuery_, "SWW");
        }
        calcQuery_.Close();
    }
    // Stands in when no parameters are assigned, since OpisRodzaju takes a list by reference.
    const TQelParamList brak;
    UstawPole(pola, "OpisRodzaju", Variant(srodki::OpisRodzaju(context_.Params ? *context_.Params : brak, rodzaj, grupa)));
    UstawPole(pola, "OpisKlasyfikacji", Variant(srodki::OpisKlasyfikacji(calcQuery_, rodzaj, grupa, sww)));
    UstawPole(pola, "OpisZestawu", Variant(srodki::OpisZestawu(calcQuery_, static_cast<int>(pola.IntOf("ZESTAW")))));
    // One call collects all the document facts used below. The year matters for the mark of
    // depreciation documents within the year.
    const srodki::DokumentySrodka d = srodki::CzytajDokumentySrodka(calcQuery_, klucz, rok_);
    UstawPole(pola, "IloscDokumentow", Variant(d.iloscDokumentow));
    UstawPole(pola, "SaDokumenty", Variant(d.saDokumenty));
    UstawPole(pola, "SaDokumentyAmo", Variant(d.saDokumentyAmo));
    UstawPole(pola, "SaDokumentyAmoWRoku", Variant(d.saDokumentyAmoWRoku));
    UstawPole(pola, "OstatniDokument", Variant(d.ostatniDokument));

    TQelParamList* stan = pola.QelDataSetCustomState();
    // The sums cost further queries for each record, so they are made only when the dataset's
    // custom state asks for them; by default they are left out.
    if (stan && stan->ReadAsBoolean("CALCULATE", "SUMY", false))
        ObliczWartosci(pola, 5, false);
}

// Computes the record's values at the module's period, fills the fields the dataset has and also
// returns the sums. The argument miejsca is the precision of the percentages, and wykaz chooses
// how the year-end parts are read.
srodki::SumySrodkaWynik TdmSrodki::ObliczWartosci(TQelFields& pola, int miejsca, bool wykaz)
{
    const int klucz = static_cast<int>(pola.IntOf("KLUCZ"));
    srodki::StanSrodka st;
    st.klucz = klucz;
    st.ilosc = static_cast<int>(pola.IntOf("ILOSC"));
    st.dataZak = pola.DateOf("DATA_ZAK");
    // Index 0 is the tax plan and 1 the balance plan, the same order in which the results are read
    // back from w.plany.
    for (int i = 0; i < 2; ++i) {
        const std::string b = i == 0 ? "" : "1";
        const auto kwota = [&](const std::string& pole) {
            const TQelField* f = pola.FindField(pole);
            // A column missing from the dataset counts as 0, so a narrower selection can still be
            // calculated.
            return srodki::Kwota(f ? f->AsFloat() : 0);
        };
        st.wartBiezaca[static_cast<std::size_t>(i)] = kwota("WART_BIEZACA" + b);
        st.wartBo[static_cast<std::size_t>(i)] = kwota("WART_BO" + b);
        st.amortBiezaca[static_cast<std::size_t>(i)] = kwota("AMORT_BIEZACA" + b);
        st.amortBo[static_cast<std::size_t>(i)] = kwota("AMORT_BO" + b);
    }
    const srodki::SumySrodkaWynik w =
        srodki::SumySrodkaZBazy(calcQuery_, st, srodki::OkresSum{rok_, miesiac_, rokOryg_, miesiacOryg_});
    for (int i = 0; i < 2; ++i) {
        const std::string b = i == 0 ? "" : "1";
        const srodki::SumyPlanu& s = w.plany[static_cast<std::size_t>(i)];
        // This array must keep the order of kPolaPlanu and be at least as long, as the loop pairs
        // them by position: the third pointer, wartNetto, fills Wart_netto. A value inserted in
        // one list only would shift all that follow it.
        const Decimal* wartosci[] = {&s.wartOgolem,   &s.amortOgolem,   &s.wartNetto,      &s.wartOgolemBO,
                                     &s.amortOgolemBO, &s.wartNettoBO,  &s.wPrzychod,      &s.wRozchod,
                                     &s.aPrzychod,    &s.aRozchod,      &s.wObrRoku,       &s.aObrRoku,
                                     &s.wartKorekty,  &s.amortKorekty,  &s.wartPrzychRozch, &s.amortUmorzenia,
                                     &s.amortRoku,    &s.wartBm,        &s.amortBm};
        for (std::size_t j = 0; j < std::size(kPolaPlanu); ++j)
            UstawPole(pola, kPolaPlanu[j] + b, Variant(wartosci[j]->ToDouble()));
        UstawPole(pola, "mc_ost_naliczenia" + b, Variant(s.mcOstNaliczenia));
    }
    UstawPole(pola, "IPrzychod", Variant(w.iPrzychod));
    UstawPole(pola, "IRozchod", Variant(w.iRozchod));
    UstawPole(pola, "IStan", Variant(w.iStan));
    // A date of 0 means that there is none. It is passed on as an empty variant so that the field
    // does not show the calendar's zero day.
    UstawPole(pola, "DataDostawy", w.dataDostawy == 0 ? Variant() : Variant::FromDateTime(w.dataDostawy));
    UstawPole(pola, "DataLikwidacji", w.dataLikwidacji == 0 ? Variant() : Variant::FromDateTime(w.dataLikwidacji));

    // The value's parts as percent of the gross value, and the year-end parts.
    const srodki::CzesciWartosci c = srodki::CzesciZDanych(pola.TextOf("DANE"));
    const srodki::ProcentySrodka pr = srodki::ProcentyWartosci(w.plany[0].wartOgolem.ToDouble(), c.wkup.ToDouble(),
                                                               c.wnkup.ToDouble(), c.wnkup8.ToDouble(), miejsca);
    // The gross value is brought to a money amount before the comparison, so a tiny remainder of
    // floating-point arithmetic does not count as a value.
    const bool dodatnia = srodki::Kwota(w.plany[0].wartOgolem.ToDouble()).ToDouble() > 0;
    const double procenty[] = {pr.procKup,         pr.procNkup,        pr.procNkup8, pr.procKupReszta,
                               pr.procNkupReszta,  pr.procNkup8Reszta, pr.procReszta};
    for (std::size_t j = 0; j < std::size(kPolaProcentow); ++j) {
        TQelField* f = pola.FindField(kPolaProcentow[j]);
        if (!f)
            continue;
        // Without a positive gross value the shares have no base and are cleared. The last field,
        // Proc_reszta, is set even then.
        if (dodatnia || j + 1 == std::size(kPolaProcentow))
            f->SetAsFloat(procenty[j]);
        else
            f->Clear();
    }
    std::string koniecRoku;
    if (klucz > 0 && wykaz) {
        // The list reads the year's values of all records at once.
        if (rokKoncaRoku_ != rok_) {
            koncaRoku_.clear();
            calcQuery_.QuickExecSQL("SELECT KLUCZ, DANE FROM SRODKIKONCAROKU WHERE ROK = ?", {}, {Variant(rok_)});
            for (calcQuery_.First(); !calcQuery_.Eof(); calcQuery_.Next())
                koncaRoku_[FieldInt(calcQuery_, "KLUCZ")] = FieldText(calcQuery_, "DANE");
            calcQuery_.Close();
            // The year is noted only after the whole result is in the map; if the reading throws,
            // the next call for this year reads it again.
            rokKoncaRoku_ = rok_;
        }
        // A record with no row for the year leaves koniecRoku empty, just as the single query
        // below does.
        if (const auto it = koncaRoku_.find(klucz); it != koncaRoku_.end())
            koniecRoku = it->second;
    } else if (klucz > 0) {
        calcQuery_.QuickExecSQL("SELECT DANE FROM SRODKIKONCAROKU WHERE KLUCZ = ? AND ROK = ?", {},
                                {Variant(klucz), Variant(rok_)});
        if (!calcQuery_.IsEmpty())
            koniecRoku = FieldText(calcQuery_, "DANE");
        calcQuery_.Close();
    }
    const srodki::CzesciWartosci kr = srodki::CzesciZDanych(koniecRoku);
    // The order must follow kPolaKoncaRoku, as the loop below pairs the two by position.
    const Decimal* czesci[] = {&kr.wkup, &kr.wnkup, &kr.wnkup8, &kr.akup, &kr.ankup, &kr.ankup8};
    for (std::size_t j = 0; j < std::size(kPolaKoncaRoku); ++j)
        UstawPole(pola, kPolaKoncaRoku[j], Variant(czesci[j]->ToDouble()));
    return w;
}

} // namespace qel
