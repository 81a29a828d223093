/*
 * Works out the dialog's defaults from plain values, with no database access. The queue rules read
 * a WarunkiKolejki that ZmienneKolejki has filled in part, while the payer and date functions
 * change the structures the caller passes in.
 */
#include "ZleceniePrzyjecia.h"

#include "QelDates.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dGrafiki.h"

namespace qel {

std::string OpisTypuZlecenia(const std::string& ATyp)
{
    if (ATyp == "P")
        return "Przeniesienie";
    if (ATyp == "Y")
        return "Z rezerwy";
    return "Rejestracja";
}

void ZmienneKolejki(const TQelParamList& AZmienne, WarunkiKolejki& w)
{
    w.dniBezKolejki = AZmienne.ReadAsInteger("Firma", "DniBezKolejki", 7);
    w.domyslnieBezKolejki = AZmienne.ReadAsBoolean("Firma", "DomyslnieBezKolejki", false);
}

std::string DomyslnaKolejka(const WarunkiKolejki& w)
{
    if (!w.dyzur || Trim(w.typInstytucji) == "P" || Trim(w.podstawa) == "K")
        return "N";
    // The duty's own day count wins; 0 there means not set, so the program's count applies.
    const int dni = w.dyzur->DniBezKolejki != 0 ? w.dyzur->DniBezKolejki : w.dniBezKolejki;
    if (Trim(w.dyzur->ModulObslugi) != "T")
        return "T";
    // With 7 days, a booking 7 days ahead still gets "N", while one 8 days ahead goes on to the
    // duty's Kolejki_ocz.
    const double doDnia = DateOf(w.dzien) - DateOf(w.dzis);
    if (w.domyslnieBezKolejki || dni > 30 || dni >= doDnia)
        return "N";
    const std::string k = Trim(w.dyzur->Kolejki_ocz);
    // The length test comes first because find would also accept an empty text, or a run such as
    // "WO".
    return k.size() == 1 && std::string("TWOBP").find(k) != std::string::npos ? "T" : "N";
}

std::string KolejkaPodstawy(const std::string& AObecna, const WarunkiKolejki& w)
{
    return Trim(AObecna) == "K" ? AObecna : DomyslnaKolejka(w);
}

bool UstawPlatnika(const std::map<std::string, std::string>& APlatnicy, const std::string& ATypDyzuru,
                   const std::string& AKasaPacjenta, PlatnikPodstawy& APodstawa)
{
    const auto it = APlatnicy.find(Trim(ATypDyzuru));
    if (it == APlatnicy.end())
        return false;
    const PlatnikPodstawy przed = APodstawa;
    if (it->second == "P") {
        APodstawa.typInstytucji = "P";
        APodstawa.oddzialNfz.clear();
    } else if (it->second == "N") {
        // Without a patient's branch the one already in the basis stays.
        APodstawa.typInstytucji = "N";
        if (!Trim(AKasaPacjenta).empty())
            APodstawa.oddzialNfz = Trim(AKasaPacjenta);
    }
    return !(APodstawa == przed);
}

OkresGrafiku UstawOkresGrafiku(TDateTime ADzien, TDateTime ADzis, int ASwieta)
{
    OkresGrafiku o;
    o.od = DateOf(ADzien);
    o.minOd = DateOf(ADzis);
    o.dataRezerwy = o.od;
    // Both ends count: from the 1st with one holiday the window ends on the 15th.
    o.doKiedy = o.od + 13 + ASwieta;
    o.minDo = o.od + 1;
    return o;
}

void ZmienOdGrafiku(OkresGrafiku& AOkres, TDateTime AOd)
{
    AOkres.od = DateOf(AOd);
    AOkres.dataRezerwy = AOkres.od;
    if (AOkres.doKiedy <= AOkres.od)
        AOkres.doKiedy = AOkres.od + 1;
}

void ZmienDoGrafiku(OkresGrafiku& AOkres, TDateTime ADo)
{
    AOkres.doKiedy = DateOf(ADo);
    if (AOkres.doKiedy <= AOkres.od) {
        // "To" wins here: setting it to the 10th with "from" on the 12th moves "from" to the 9th.
        AOkres.od = AOkres.doKiedy - 1;
        AOkres.dataRezerwy = AOkres.od;
    }
}

} // namespace qel
