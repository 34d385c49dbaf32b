// The countries of an address: the sovereign states by ISO code, stored and sent by their German name
// (as the back end keeps them), shown in the user's language.

const CODES = (
  'AF EG AL DZ AD AO AG GQ AR AM AZ ET AU BS BH BD BB BY BE BZ BJ BT BO BA BW BR BN BG BF BI CV CL CN CR CI ' +
  'DK DE DM DO DJ EC SV ER EE SZ FJ FI FR GA GM GE GH GD GR GT GN GW GY HT HN IN ID IQ IR IE IS IL IT JM JP YE ' +
  'JO KH CM CA KZ QA KE KG KI CO KM CD CG KP KR HR CU KW LA LS LV LB LR LY LI LT LU MG MW MY MV ML MT MA MH MR ' +
  'MU MX FM MD MC MN ME MZ MM NA NR NP NZ NI NL NE NG MK NO OM AT TL PK PW PA PG PY PE PH PL PT RW RO RU SB ZM ' +
  'WS SM ST SA SE CH SN RS SC SL ZW SG SK SI SO ES LK KN LC VC ZA SD SS SR SY TJ TZ TH TG TO TT TD CZ TN TR TM ' +
  'TV UG UA HU UY UZ VU VA VE AE US GB VN CF CY PS XK'
).split(' ');

const FIRST = ['DE', 'FR', 'IT', 'AT', 'CH'];

/** Other names people search by. */
const ALIASES: Record<string, string[]> = { US: ['US', 'USA', 'Amerika'], GB: ['UK', 'England'] };

export interface Country {
  code: string;
  /** The German name: what is stored and sent. */
  german: string;
  english: string;
}

const names = (locale: string) => new Intl.DisplayNames([locale], { type: 'region' });

let countries: Country[] | undefined;

/** Deutschland, Frankreich, Italien, Österreich and Schweiz first, then the rest by German name. */
export function allCountries(): Country[] {
  if (countries) return countries;
  const de = names('de');
  const en = names('en');
  const list = CODES.map((code) => ({ code, german: de.of(code) ?? code, english: en.of(code) ?? code }));
  const first = FIRST.map((code) => list.find((country) => country.code === code)!);
  const rest = list
    .filter((country) => !FIRST.includes(country.code))
    .sort((a, b) => a.german.localeCompare(b.german, 'de'));
  countries = [...first, ...rest];
  return countries;
}

export const GERMANY = 'Deutschland';

export const countryByGermanName = (german: string | undefined): Country | undefined =>
  allCountries().find((country) => country.german === german);

/** Whether the typed text finds the country by its German or English name or an alias. */
export function countryMatches(country: Country, query: string): boolean {
  const needle = query.trim().toLowerCase();
  if (!needle) return true;
  return [country.german, country.english, ...(ALIASES[country.code] ?? [])].some((name) =>
    name.toLowerCase().includes(needle),
  );
}
