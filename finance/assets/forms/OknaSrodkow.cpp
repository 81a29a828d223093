/*
 * Registers the window's factory under its name unless one is already registered, so repeated
 * calls do nothing further.
 */
#include "OknaSrodkow.h"

#include "QelForms.h"
#include "sSrodki.h"

namespace qel {

void ZarejestrujOknaSrodkow()
{
    if (!FormFactoryRegistered("TskSrodki"))
        RegisterFormFactory("TskSrodki", [] { return new TskSrodki(); });
}

} // namespace qel
