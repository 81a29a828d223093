-- The firm's branches in the online patient service (the number the service
-- gave each, its name, "T" while active); the payments dialog offers their
-- price lists beside the firm's own (branch 0). Made only where the
-- database lacks it.

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'FILIE_DLA_PORTALU')) THEN
    EXECUTE STATEMENT 'CREATE TABLE FILIE_DLA_PORTALU (KLUCZ INTEGER NOT NULL, NAZWA VARCHAR(60), '
      || 'AKTYWNA VARCHAR(1), CONSTRAINT PK_FILIE_DLA_PORTALU PRIMARY KEY (KLUCZ))';
END^
SET TERM ; ^
COMMIT;

EXECUTE PROCEDURE NADAJ_UPRAWNIENIA_PROGRAMOM;

UPDATE BAZA SET WERSJA = 17.62, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
