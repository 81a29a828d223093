-- Creation step of a new documents database. Run once, on an empty database,
-- by "odnowca --create --documents"; later changes are the B16_xx_yy.sql
-- scripts of this folder.

CREATE TABLE BAZA (
  RODZAJ      VARCHAR(15) NOT NULL,
  WERSJA      DOUBLE PRECISION,
  ODSWIEZONO  TIMESTAMP,
  PROGRAMY    DOUBLE PRECISION,
  KODOWANIE   VARCHAR(3),
  CONSTRAINT PK_BAZA PRIMARY KEY (RODZAJ)
);

CREATE SEQUENCE GEN_UNIQUE_KEY;

SET TERM ^ ;
CREATE PROCEDURE GET_UNIQUE_KEY_GEN
RETURNS (KLUCZ INTEGER)
AS
BEGIN
  KLUCZ = NEXT VALUE FOR GEN_UNIQUE_KEY;
  SUSPEND;
END^
SET TERM ; ^

-- The programs read the folder tables' later columns (ZIP) from version 16 on.
INSERT INTO BAZA (RODZAJ, WERSJA, ODSWIEZONO, PROGRAMY, KODOWANIE)
VALUES ('', 16.00, CURRENT_TIMESTAMP, 17.00, 'ISO');
COMMIT;
