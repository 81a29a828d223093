/*
 * Builds the JSON layouts of the hospital stay's printouts and picks one by its three-letter code.
 * UkladWydrukuSzpitala offers the code to the order printouts first, then to the layouts built
 * here, and last to the ward lists; an empty string means that none of them knew it. A builder
 * starts from Szkielet, fills an array of texts from the top down, puts the array into bands and
 * returns the dumped JSON. Positions are fixed numbers on a page 190 wide, so a text that moves or
 * grows affects those below it and the height of its band.
 */
#include "UkladySzpitalnejHistorii.h"

#include "UkladySzpitalaElementy.h"

namespace qel {

namespace {

using namespace uklady_szpitala;

// The head of the admission room's page: the page number, the title, the
// unit and its book number, the patient and the admission.
json GlowaIzby(const std::string& tytul)
{
    // The head takes rows 0 to 45: Pacjent at 28 writes lines at 28 and 33, and the admission line
    // closes it at 40. Callers place their own texts from 46 down, and their dataset lists must
    // hold Właściciel, NumerySzpitala, IzbaPrzyjec, Pacjent and Pobyt, because the fields of all
    // five are read here.
    json o = json::array();
    o.push_back(Tekst("- 1 -", 0, 0, 190, 5, {{"align", "center"}}));
    o.push_back(Tekst("[Właściciel.NAZWA]", 0, 6, 120, 5, {{"font", {{"size", 8}}}}));
    o.push_back(Tekst("Nr księgi głównej : [NumerySzpitala.Ksiega]", 120, 6, 70, 5, {{"align", "right"}}));
    o.push_back(Srodek(tytul, 12));
    o.push_back(Tekst("[IzbaPrzyjec.NAZWA]", 0, 20, 190, 5, {{"align", "center"}}));
    Pacjent(o, 28);
    o.push_back(Tekst("Zgłoszenie : [Pobyt.ZGL_DATA|dt]", 0, 40, 95, 5));
    o.push_back(Tekst("Rozpoznanie przy skierowaniu : [Pobyt.CHOROBAZAS1]", 95, 40, 95, 5));
    return o;
}

// The whole form is one title band: nothing in it repeats per record, so there is no masterData
// band. The dataset list matches the prefixes used in the texts, those of GlowaIzby and Pacjent
// included; a new field from another dataset needs its name added there.
std::string UkladHCI()
{
    json j = Szkielet("Historia choroby izby przyjęć - przyjęcie na oddział",
                      {"Pacjent", "Pobyt", "DaneSzpitalne", "NumerySzpitala", "IzbaPrzyjec", "BadanieIzby",
                       "Właściciel"});
    json o = GlowaIzby("HISTORIA CHOROBY");
    o.push_back(Tekst("Przyjęcie do szpitala : [DaneSzpitalne.PRZ_DATA|dt]   tryb : [DaneSzpitalne.PRZ_TRYB]", 0, 46,
                      190, 5));
    o.push_back(Tekst("Rozpoznanie wstępne : [DaneSzpitalne.CHOROBAZAS1]", 0, 51, 190, 5));
    o.push_back(Pogrubiony("Badanie w izbie przyjęć", 0, 58, 190));
    // A fixed box 30 high, from 63 to 93, with the wrap flag on; the next heading stands at 97, so
    // a taller box needs everything below it moved down.
    o.push_back(Opis("[BadanieIzby.UWAGI]", 63, 30));
    o.push_back(Pogrubiony("Zgody i oświadczenia pacjenta", 0, 97, 190));
    o.push_back(Opis("Wyrażam zgodę na leczenie w szpitalu i na udzielanie informacji o stanie mojego zdrowia "
                     "osobie przeze mnie upoważnionej.",
                     102));
    // Both signatures share the row at 122. The consent text above uses the default height of
    // Opis, 102 + 10 = 112, which leaves 10 free for signing.
    o.push_back(Tekst("podpis pacjenta", 120, 122, 70, 5, {{"align", "center"}}));
    o.push_back(Tekst("podpis lekarza", 0, 122, 70, 5, {{"align", "center"}}));
    // The height has to cover the lowest text: the signatures end at 122 + 5 = 127, inside 130.
    j["bands"]["title"] = Pasmo(130, o);
    // Indented by one space. The JSON type is the ordered one, so keys come out in the order they
    // were set; dump throws on text that is not valid UTF-8, so the Polish literals must stay in
    // that encoding.
    return j.dump(1);
}

// Three bands instead of one: the examination in the title, one line for each record of
// ProceduryIzby in masterData, and the signature in the summary, since the number of lines is not
// known when the layout is built.
std::string UkladHCO()
{
    json j = Szkielet("Historia choroby izby przyjęć - odmowa przyjęcia",
                      {"Pacjent", "Pobyt", "NumerySzpitala", "IzbaPrzyjec", "BadanieIzby", "ProceduryIzby",
                       "Właściciel"});
    json o = GlowaIzby("ODMOWA PRZYJĘCIA");
    o.push_back(Pogrubiony("Badanie w izbie przyjęć", 0, 48, 190));
    o.push_back(Opis("[BadanieIzby.UWAGI]", 53, 30));
    o.push_back(Pogrubiony("Wykonane badania i udzielona pomoc", 0, 86, 190));
    // The heading of the list is the last text of this band, 86 + 5 = 91, so with a height of 92
    // the first procedure comes right under it.
    j["bands"]["title"] = Pasmo(92, o);
    // Coordinates count from the top of the band, hence y = 0 in a row. The date takes 4 to 29 and
    // the description 30 to 190, the full width.
    j["bands"]["masterData"] = {{"dataset", "ProceduryIzby"}, {"height", 5}, {"objects", json::array({
        Tekst("[ProceduryIzby.DATA|d]", 4, 0, 25, 5), Tekst("[ProceduryIzby.UWAGI]", 30, 0, 160, 5)})}};
    // The signature sits 12 down in the band, which keeps room to sign between it and the last
    // procedure.
    j["bands"]["summary"] = Pasmo(20, json::array({Tekst("podpis lekarza", 120, 12, 70, 5, {{"align", "center"}})}));
    return j.dump(1);
}

// The ward's pages: "- 2 -" the ward stay and its examination, "- 3 -" the
// epicrisis and the discharge.
std::string UkladOddzialu(const std::string& nazwa)
{
    // Serves both HCP and EPK: the two reports differ only in the name passed in, and both hold
    // the ward page and the epicrisis page.
    json j = Szkielet(nazwa, {"Pacjent", "DaneOddzialowe", "DaneOddzialoweMemo", "Oddzial", "BadanieOddzialu",
                              "Właściciel"});
    // s2 and s3 both count from 0, because each array becomes a band of its own and does not
    // continue the other.
    json s2 = json::array();
    s2.push_back(Tekst("- 2 -", 0, 0, 190, 5, {{"align", "center"}}));
    s2.push_back(Srodek("[Oddzial.NAZWA]", 6, 12));
    s2.push_back(Tekst("Nr księgi oddziałowej : [DaneOddzialowe.Ksiega]", 0, 15, 190, 5));
    Pacjent(s2, 21);
    s2.push_back(Tekst("Przyjęcie na oddział : [DaneOddzialowe.PRZ_DATA|dt]", 0, 32, 190, 5));
    s2.push_back(Pogrubiony("Badanie przy przyjęciu na oddział", 0, 39, 190));
    s2.push_back(Opis("[BadanieOddzialu.UWAGI]", 44, 60));
    json s3 = json::array();
    s3.push_back(Tekst("- 3 -", 0, 0, 190, 5, {{"align", "center"}}));
    s3.push_back(Srodek("EPIKRYZA", 6, 12));
    s3.push_back(Tekst("Choroba zasadnicza : [DaneOddzialowe.CHOROBAZAS1] [DaneOddzialowe.OpisChZas1]", 0, 16, 190, 5));
    s3.push_back(Tekst("Choroby współistniejące : [DaneOddzialowe.CHOROBAWSP1] [DaneOddzialowe.CHOROBAWSP2] "
                       "[DaneOddzialowe.CHOROBAWSP3]",
                       0, 21, 190, 5));
    // This name has no dataset prefix, unlike the other fields of the page, so the dataset list
    // above does not cover it and the report has to get the value in another way.
    s3.push_back(Tekst("Świadczenia : [WYKAZSWIADCZENNFZ]", 0, 26, 190, 5));
    s3.push_back(Pogrubiony("Leczenie", 0, 33, 190));
    s3.push_back(Opis("[DaneOddzialoweMemo.Leczenie]", 38, 20));
    s3.push_back(Pogrubiony("Zalecenia", 0, 60, 190));
    s3.push_back(Opis("[DaneOddzialoweMemo.Zalecenia]", 65, 20));
    s3.push_back(Tekst("Wypis : [DaneOddzialowe.WYP_DATA|dt]   dni : [DaneOddzialowe.DNI]   tryb wypisu : "
                       "[DaneOddzialowe.WYP_TRYB]",
                       0, 88, 190, 5));
    s3.push_back(Tekst("podpis lekarza", 120, 100, 70, 5, {{"align", "center"}}));
    // Each page fills the sheet, so the epicrisis starts its own.
    j["bands"]["masterData"] = {{"dataset", "DaneOddzialowe"}, {"height", 270}, {"objects", s2}};
    // A4 is 297 high and the margins take 10 at each end, which leaves 277. One band of 270 fits
    // and the 7 left over cannot take the second, so lowering either height could pull both onto
    // one sheet.
    j["bands"]["summary"] = Pasmo(270, s3);
    return j.dump(1);
}

// The information card of the ward's ("KIO") or the hospital's ("KIS")
// discharge.
std::string UkladKarty(const std::string& nazwa, const std::string& tytul)
{
    // Both cards read the same ward data; nazwa becomes the name of the report and tytul the
    // heading printed on the page, and nothing else tells KIO from KIS.
    json j = Szkielet(nazwa, {"Pacjent", "DaneOddzialowe", "DaneOddzialoweMemo", "Oddzial", "Właściciel"});
    json o = json::array();
    o.push_back(Tekst("[Właściciel.NAZWA]", 0, 0, 190, 5, {{"font", {{"size", 8}}}}));
    o.push_back(Srodek(tytul, 6, 12));
    o.push_back(Tekst("[Oddzial.NAZWA]   Nr księgi : [DaneOddzialowe.Ksiega]", 0, 15, 190, 5, {{"align", "center"}}));
    Pacjent(o, 22);
    o.push_back(Tekst("Przebywał(a) od [DaneOddzialowe.PRZ_DATA|d] do [DaneOddzialowe.WYP_DATA|d]", 0, 33, 190, 5));
    o.push_back(Pogrubiony("Rozpoznanie", 0, 40, 190));
    o.push_back(Tekst("[DaneOddzialowe.CHOROBAZAS1] [DaneOddzialowe.OpisChZas1]", 4, 45, 186, 5));
    // Without a height Opis takes 10, so this text ends at 60, just above the heading at 62. The
    // boxes below pass their own heights, and each heading starts 2 under the box before it.
    o.push_back(Opis("[DaneOddzialoweMemo.Rozpoznanie]", 50));
    o.push_back(Pogrubiony("Wyniki badań", 0, 62, 190));
    o.push_back(Opis("[DaneOddzialoweMemo.WynikiBadan]", 67, 20));
    o.push_back(Pogrubiony("Leczenie", 0, 89, 190));
    o.push_back(Opis("[DaneOddzialoweMemo.Leczenie]", 94, 15));
    o.push_back(Pogrubiony("Zalecenia", 0, 111, 190));
    o.push_back(Opis("[DaneOddzialoweMemo.Zalecenia]", 116, 15));
    o.push_back(Tekst("podpis lekarza", 120, 140, 70, 5, {{"align", "center"}}));
    j["bands"]["title"] = Pasmo(150, o);
    return j.dump(1);
}

// Takes the admission, the discharge and the number of days from the hospital-level set
// DaneSzpitalne, but the diagnoses from the ward-level DaneOddzialowe and its memo set, so both
// levels must be filled for a complete card.
std::string UkladMZS()
{
    json j = Szkielet("Sprawozdanie MZSzp-11", {"Pacjent", "Pobyt", "DaneSzpitalne", "DaneOddzialowe",
                                                 "DaneOddzialoweMemo", "NumerySzpitala", "Właściciel"});
    json o = json::array();
    o.push_back(Tekst("[Właściciel.NAZWA]", 0, 0, 190, 5, {{"font", {{"size", 8}}}}));
    o.push_back(Srodek("KARTA STATYSTYCZNA SZPITALNA OGÓLNA  MZ/Szp - 11", 6, 12));
    o.push_back(Tekst("Nr księgi głównej : [NumerySzpitala.Ksiega]", 0, 15, 190, 5));
    Pacjent(o, 21);
    o.push_back(Tekst("Przyjęcie : [DaneSzpitalne.PRZ_DATA|dt]   tryb : [DaneSzpitalne.PRZ_TRYB]", 0, 32, 190, 5));
    o.push_back(Tekst("Wypis : [DaneSzpitalne.WYP_DATA|dt]   tryb : [DaneSzpitalne.WYP_TRYB]   dni : "
                      "[DaneSzpitalne.DNI]",
                      0, 37, 190, 5));
    o.push_back(Tekst("Choroba zasadnicza : [DaneOddzialowe.CHOROBAZAS1] [DaneOddzialowe.OpisChZas1]", 0, 44, 190,
                      5));
    o.push_back(Tekst("Kod V-Y : [DaneOddzialowe.CHOROBAZAS2]   Kod dodatkowy : [DaneOddzialowe.CHOROBAZAS3]", 0, 49,
                      190, 5));
    o.push_back(Tekst("Choroby współistniejące : [DaneOddzialowe.CHOROBAWSP1] [DaneOddzialowe.CHOROBAWSP2] "
                      "[DaneOddzialowe.CHOROBAWSP3]",
                      0, 54, 190, 5));
    o.push_back(Opis("Rozpoznanie : [DaneOddzialoweMemo.RozpoznanieWypisowe]", 61));
    // The last box runs from 61 to 71, inside the 75 of the band.
    j["bands"]["title"] = Pasmo(75, o);
    return j.dump(1);
}

// The four memo sections are laid out by a loop, so adding one is a matter of one more pair; the
// band then grows with it.
std::string UkladKIP()
{
    json j = Szkielet("Karta indywidualnej pielęgnacji pacjenta",
                      {"Pacjent", "DaneOddzialowe", "DaneOddzialoweMemo", "Oddzial", "Właściciel"});
    json o = json::array();
    o.push_back(Tekst("[Właściciel.NAZWA]", 0, 0, 190, 5, {{"font", {{"size", 8}}}}));
    o.push_back(Srodek("KARTA INDYWIDUALNEJ PIELĘGNACJI PACJENTA", 6, 12));
    o.push_back(Tekst("[Oddzial.NAZWA]   Nr księgi : [DaneOddzialowe.Ksiega]", 0, 15, 190, 5, {{"align", "center"}}));
    Pacjent(o, 22);
    o.push_back(Tekst("Przyjęcie na oddział : [DaneOddzialowe.PRZ_DATA|dt]", 0, 33, 190, 5));
    // Sections start at 40, 62, 84 and 106. Each takes 5 for the heading and 15 for the text, and
    // the step of 22 leaves a gap of 2.
    double y = 40;
    // std::pair deduces const char* for both parts, whatever the length of the literals, and that
    // gives the braced list the single element type it needs.
    for (const auto& [tytul, pole] : {std::pair{"Stan przy przyjęciu", "PielegnacjaPrzyjecie"},
                                      std::pair{"Uczulenia na leki", "AlergieLeki"},
                                      std::pair{"Czynności pielęgniarskie", "PielegnacjaCzynnosci"},
                                      std::pair{"Stan przy wypisie", "PielegnacjaWypis"}}) {
        o.push_back(Pogrubiony(tytul, 0, y, 190));
        // The concatenation starts from a std::string because two C strings cannot be added. For
        // the second pair it gives "[DaneOddzialoweMemo.AlergieLeki]".
        o.push_back(Opis(std::string("[DaneOddzialoweMemo.") + pole + "]", y + 5, 15));
        y += 22;
    }
    // After the loop y is 40 + 4 * 22 = 128, the first free position, so it serves as the height
    // of the band.
    j["bands"]["title"] = Pasmo(y, o);
    return j.dump(1);
}

// The doctor's observations ("OBS") or the nurse's entries ("PLG") of the
// ward visit, one row an entry.
std::string UkladWpisow(const std::string& nazwa, const std::string& tytul)
{
    // OBS and PLG both read ProceduryOddzialu; nothing in the layout separates the doctor's
    // entries from the nurse's, so the caller's data has to be already narrowed to the right ones.
    json j = Szkielet(nazwa, {"Pacjent", "DaneOddzialowe", "Oddzial", "ProceduryOddzialu", "Właściciel"});
    json o = json::array();
    o.push_back(Tekst("[Właściciel.NAZWA]", 0, 0, 190, 5, {{"font", {{"size", 8}}}}));
    o.push_back(Srodek(tytul, 6, 12));
    o.push_back(Tekst("[Oddzial.NAZWA]   Nr księgi : [DaneOddzialowe.Ksiega]", 0, 15, 190, 5, {{"align", "center"}}));
    Pacjent(o, 22);
    // The column heads repeat the positions and widths of the row texts in masterData below: 0 to
    // 35 and 35 to 190. Change both places together or the heads drift off their columns.
    o.push_back(Pogrubiony("Data", 0, 34, 35));
    o.push_back(Pogrubiony("Opis", 35, 34, 155));
    j["bands"]["title"] = Pasmo(40, o);
    j["bands"]["masterData"] = {{"dataset", "ProceduryOddzialu"}, {"height", 5}, {"objects", json::array({
        Tekst("[ProceduryOddzialu.DATA|dt]", 0, 0, 35, 5), Tekst("[ProceduryOddzialu.UWAGI]", 35, 0, 155, 5)})}};
    return j.dump(1);
}

// A table of four columns: the heads go into the title band by a loop, the rows into masterData by
// hand.
std::string UkladPRZ()
{
    json j = Szkielet("Przepustki pacjenta", {"Pacjent", "DaneOddzialowe", "Oddzial", "Przepustki", "Właściciel"});
    json o = json::array();
    o.push_back(Tekst("[Właściciel.NAZWA]", 0, 0, 190, 5, {{"font", {{"size", 8}}}}));
    o.push_back(Srodek("PRZEPUSTKI PACJENTA", 6, 12));
    o.push_back(Tekst("[Oddzial.NAZWA]   Nr księgi : [DaneOddzialowe.Ksiega]", 0, 15, 190, 5, {{"align", "center"}}));
    Pacjent(o, 22);
    const char* kol[] = {"Od", "Do kiedy", "Powrót", "Uwagi"};
    // Each position is the sum of the widths before it, and 105 + 85 fills the 190. The same
    // numbers stand again in the row texts below, and the loop bound of 4 must follow the length
    // of the arrays.
    const double x[] = {0, 35, 70, 105}, szer[] = {35, 35, 35, 85};
    for (int i = 0; i < 4; ++i)
        o.push_back(Pogrubiony(kol[i], x[i], 34, szer[i]));
    j["bands"]["title"] = Pasmo(40, o);
    j["bands"]["masterData"] = {{"dataset", "Przepustki"}, {"height", 5}, {"objects", json::array({
        Tekst("[Przepustki.DATA_OD|dt]", 0, 0, 35, 5), Tekst("[Przepustki.DO_KIEDY|dt]", 35, 0, 35, 5),
        Tekst("[Przepustki.DATA_DO|dt]", 70, 0, 35, 5), Tekst("[Przepustki.UWAGI]", 105, 0, 85, 5)})}};
    return j.dump(1);
}

// Prints two bands: the short head with the patient, and under it one large wrapped text that
// carries all the remaining data.
std::string UkladOSB()
{
    json j = Szkielet("Dane osobowe pacjenta", {"Pacjent", "Właściciel"});
    json o = json::array();
    o.push_back(Srodek("DANE OSOBOWE PACJENTA", 0, 12));
    Pacjent(o, 10);
    j["bands"]["title"] = Pasmo(22, o);
    // The text is a single value without a dataset prefix, so its content is made up outside this
    // layout. The box ends at 2 + 118 = 120, exactly the height of the band.
    j["bands"]["summary"] = Pasmo(120, json::array({Tekst("[DANEPACJENTA]", 0, 2, 190, 118, {{"wrap", true}})}));
    return j.dump(1);
}

} // namespace

// The table is built on the first call and lives to the end of the program, so references and the
// C strings in it may be kept. Each code listed here gets a layout from UkladWydrukuSzpitala; a
// kind added here needs a builder there as well.
const std::vector<RodzajWydrukuSzpitala>& RodzajeWydrukuSzpitala()
{
    // The row order is what the user sees in the tree. The two flags are Oddzial and Izba, in this
    // order: PRI, for one, can have definitions per ward and belongs to the admission room. The
    // names are repeated by hand in the builders, except for the referrals, which look theirs up
    // here by code.
    static const std::vector<RodzajWydrukuSzpitala> rodzaje = {
        {"OSB", "Dane osobowe pacjenta", false, false},
        {"HCI", "Historia choroby izby przyjęć - przyjęcie na oddział", true, true},
        {"HCO", "Historia choroby izby przyjęć - odmowa przyjęcia", true, true},
        {"HCP", "Historia choroby oddziału szpitalnego", true, false},
        {"KIP", "Karta indywidualnej pielęgnacji pacjenta", false, false},
        {"EPK", "Historia choroby - epikryza", true, false},
        {"KIO", "Karta informacyjna leczenia na oddziale", true, false},
        {"KIS", "Karta informacyjna wypisu ze szpitala", true, false},
        {"ZFT", "Zlecenia farmakoterapii", true, false},
        {"FKT", "Farmakoterapia", true, false},
        {"SFK", "Podsumowanie farmakoterapii", true, false},
        {"OBS", "Obserwacje lekarskie", true, false},
        {"PLG", "Obserwacje i działania pielęgniarki", true, false},
        {"PRC", "Wykonane procedury", true, false},
        {"PRZ", "Przepustki pacjenta", true, false},
        {"PRI", "Opis procedury", true, true},
        {"WLB", "Skierowanie do laboratorium", false, false},
        {"WZL", "Wydruk zlecenia / skierowania", false, false},
        {"SKS", "Skierowanie do specjalisty", false, false},
        {"KS1", "e-Skierowanie do specjalisty - recepturowe", false, false},
        {"SKD", "Skierowanie do pracowni diagnostycznej", false, false},
        {"KD1", "e-Skierowanie do pracowni diagnostycznej - recepturowe", false, false},
        {"SKH", "Skierowanie do szpitala", false, false},
        {"KH1", "e-Skierowanie do szpitala - recepturowe", false, false},
        {"DRH", "SKIEROWANIE NA REHABILITACJĘ Z HARMONOGRAMEM", false, false},
        {"LDJ", "Plan dojelitowego leczenia żywieniowego", false, false},
        {"LBZ", "Badania laboratoryjne", true, false},
        {"MZS", "Sprawozdanie MZSzp-11", false, false},
    };
    return rodzaje;
}

// The three families of codes do not overlap, so the order of the tests does not change the
// result.
std::string UkladWydrukuSzpitala(const std::string& kod)
{
    // The predicate is asked first because UkladZlecenSzpitala answers an unknown code with an
    // empty string, which would otherwise be returned as if it were a layout.
    if (WydrukZlecenSzpitala(kod))
        return UkladZlecenSzpitala(kod);
    if (kod == "OSB")
        return UkladOSB();
    if (kod == "HCI")
        return UkladHCI();
    if (kod == "HCO")
        return UkladHCO();
    // One builder for two codes, so the name has to be chosen here: "EPK" gives "Historia choroby
    // - epikryza".
    if (kod == "HCP" || kod == "EPK")
        return UkladOddzialu(kod == "HCP" ? "Historia choroby oddziału szpitalnego" : "Historia choroby - epikryza");
    if (kod == "KIO")
        return UkladKarty("Karta informacyjna leczenia na oddziale", "KARTA INFORMACYJNA LECZENIA NA ODDZIALE");
    if (kod == "KIS")
        return UkladKarty("Karta informacyjna wypisu ze szpitala", "KARTA INFORMACYJNA WYPISU ZE SZPITALA");
    if (kod == "KIP")
        return UkladKIP();
    if (kod == "OBS")
        return UkladWpisow("Obserwacje lekarskie", "OBSERWACJE LEKARSKIE");
    if (kod == "PLG")
        return UkladWpisow("Obserwacje i działania pielęgniarki", "OBSERWACJE I DZIAŁANIA PIELĘGNIARKI");
    if (kod == "PRZ")
        return UkladPRZ();
    if (kod == "MZS")
        return UkladMZS();
    // The ward lists have no predicate of their own; an empty result means the code is not theirs,
    // and the search falls through to the empty answer below.
    if (std::string u = UkladWydrukuOddzialu(kod); !u.empty())
        return u;
    return {};
}

} // namespace qel
