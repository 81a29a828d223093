// The factories of the payer messages: each prepares the document with
// AktywacjaXML and starts the message through its binding unit's entry
// point, which binds "komunikat" without a namespace and, where the message
// carries them, declares the module's two namespaces on it, the default one
// first (what DajNameSpace declares).
#include "dKomunikacjaNFZ.h"

#include "dkx_5_1_6.h"
#include "dkz_5_1_5.h"
#include "fzx_1_06.h"
#include "fzz_1_06.h"
#include "kwx_1_08.h"
#include "lox_6_1_7.h"
#include "lox_7_2_0.h"
#include "lox_7_3_0.h"
#include "lxz_6_1_7.h"
#include "lxz_7_1_7.h"
#include "pzx.h"
#include "rdz_5_1_5.h"
#include "rumx_2_1.h"
#include "rumx_2_4.h"
#include "rumx_2_5.h"
#include "rumx_2_8.h"
#include "swx_7_5_0.h"
#include "swx_8_7_0.h"
#include "swz_6_4_0.h"
#include "swz_8_7_0.h"
#include "wdx_5_1_5.h"

namespace qel {

// The return type is qualified with the binding unit, so each schema version has a factory and a
// node type of its own. A caller picks the version by picking the factory; no version number is
// passed or tested at run time.
swx_7_5_0::TXMLKomunikatSwiad7* TdmKomunikacjaNFZ::NewXMLSwiad(TXMLDocument& XMLDokument)
{
    // The document has to be prepared before the entry point receives it, so the two calls keep
    // this order here and in the factories below. It stays the caller's object, passed by
    // reference to both.
    AktywacjaXML(XMLDokument);
    // Namespaces is one member shared by the factories that pass it, so a change to it reaches
    // every message started afterwards through them. The pointer goes back as the entry point gave
    // it: it is neither stored, deleted nor tested for null here.
    return swx_7_5_0::NewKomunikatSwiad(XMLDokument, Namespaces);
}

swx_8_7_0::TXMLKomunikatSwiad_8_7_0* TdmKomunikacjaNFZ::NewXMLSwiad_8_7_0(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    // Both swx units call their entry point NewKomunikatSwiad, so the qualifier alone selects the
    // 8.7.0 binding.
    return swx_8_7_0::NewKomunikatSwiad(XMLDokument, Namespaces);
}

pzx::TXMLKomunikatPoradyZb* TdmKomunikacjaNFZ::NewXMLZbiorcze(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return pzx::NewKomunikatPoradyZb(XMLDokument, Namespaces);
}

lox_6_1_7::TXMLKomunikatKolejki_6_1_7* TdmKomunikacjaNFZ::NewXMLKolejki6(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return lox_6_1_7::NewKomunikatKolejki_6_1_7(XMLDokument, Namespaces);
}

lox_7_2_0::TXMLKomunikatKolejki_7_2_0* TdmKomunikacjaNFZ::NewXMLKolejki7(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return lox_7_2_0::NewKomunikatKolejki_7_2_0(XMLDokument, Namespaces);
}

lox_7_3_0::TXMLKomunikatKolejki_7_3* TdmKomunikacjaNFZ::NewXMLKolejki7_3(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return lox_7_3_0::NewKomunikatKolejki_7_3(XMLDokument, Namespaces);
}

kwx_1_08::TXMLKomunikatKolejkiDILO* TdmKomunikacjaNFZ::NewXMLKolejkiDILO(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    // This entry point takes the document alone, as does the one of fzx_1_06; the other factories
    // here pass Namespaces too. The declarations on "komunikat" are therefore not made through
    // this call.
    return kwx_1_08::NewKomunikatKolejkiDILO(XMLDokument);
}

dkx_5_1_6::TXMLKomunikatDeklaracji* TdmKomunikacjaNFZ::NewXMLDeklaracji(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return dkx_5_1_6::NewKomunikatDeklaracji(XMLDokument, Namespaces);
}

rumx_2_1::TXMLKomunikatRozliczenia* TdmKomunikacjaNFZ::NewXMLRozliczenie(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return rumx_2_1::NewKomunikatRozliczenia(XMLDokument, Namespaces);
}

rumx_2_4::TXMLKomunikatRozliczen_2_4* TdmKomunikacjaNFZ::NewXMLRozliczenie_2_4(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return rumx_2_4::NewKomunikatRozliczen_2_4(XMLDokument, Namespaces);
}

rumx_2_5::TXMLKomunikatRozliczen_2_5* TdmKomunikacjaNFZ::NewXMLRozliczenie_2_5(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return rumx_2_5::NewKomunikatRozliczen_2_5(XMLDokument, Namespaces);
}

rumx_2_8::TXMLKomunikatRozliczen_2_8* TdmKomunikacjaNFZ::NewXMLRozliczenie_2_8(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    // The four rumx factories differ only in the binding unit and in the return type that goes
    // with it. A further version needs its own include, factory and declaration in the class, and
    // leaves these as they are.
    return rumx_2_8::NewKomunikatRozliczen_2_8(XMLDokument, Namespaces);
}

dkz_5_1_5::TXMLKomunikatPotwDeklaracji* TdmKomunikacjaNFZ::NewXMLPotwDeklaracji(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return dkz_5_1_5::NewKomunikatPotwDeklaracji(XMLDokument, Namespaces);
}

rdz_5_1_5::TXMLKomunikatRozliczDekl* TdmKomunikacjaNFZ::NewXMLRozlDeklaracji(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return rdz_5_1_5::NewKomunikatRozliczDekl(XMLDokument, Namespaces);
}

wdx_5_1_5::TXMLKomunikatWeryfikacjiDekl* TdmKomunikacjaNFZ::NewXMLWeryfDeklaracji(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return wdx_5_1_5::NewKomunikatWeryfikacjiDekl(XMLDokument, Namespaces);
}

lxz_6_1_7::TXMLKomunikatPotwKolejki_6_1_7* TdmKomunikacjaNFZ::NewXMLPotwKolejek(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return lxz_6_1_7::NewKomunikatPotwKolejki_6_1_7(XMLDokument, Namespaces);
}

lxz_7_1_7::TXMLPotwKolejek_7_1_7* TdmKomunikacjaNFZ::NewXMLPotwKolejek_7_1_7(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return lxz_7_1_7::NewPotwKolejek_7_1_7(XMLDokument, Namespaces);
}

swz_6_4_0::TXMLKomunikatPotwSwiadcz* TdmKomunikacjaNFZ::NewXMLPotwSwiad(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return swz_6_4_0::NewKomunikatPotwSwiadcz(XMLDokument, Namespaces);
}

swz_8_7_0::TXMLKomunikatPotwSwiadcz_8_7_0* TdmKomunikacjaNFZ::NewXMLPotwSwiad_8_7_0(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    // As with swx, the 6.4.0 and 8.7.0 units share the function name NewKomunikatPotwSwiadcz, and
    // only the qualifier tells them apart.
    return swz_8_7_0::NewKomunikatPotwSwiadcz(XMLDokument, Namespaces);
}

fzx_1_06::TXMLKomunikatFaktury* TdmKomunikacjaNFZ::NewXMLFaktury(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    // Like kwx_1_08, this message is started without Namespaces. Its confirmation in
    // NewXMLPotwFaktury does pass them, so the two invoice factories are not written alike and
    // should not be made so by copying.
    return fzx_1_06::NewKomunikatFaktury(XMLDokument);
}

fzz_1_06::TXMLKomPotwFaktur* TdmKomunikacjaNFZ::NewXMLPotwFaktury(TXMLDocument& XMLDokument)
{
    AktywacjaXML(XMLDokument);
    return fzz_1_06::NewKomPotwFaktur(XMLDokument, Namespaces);
}

} // namespace qel
