import { defineSection } from '../section';

export const AutoCompleteInput = defineSection({
  de: {
    search: 'Suchen',
    suggestions: 'Vorschläge',
    doYouTypedWrong: 'Hast du dich vielleicht vertippt?',
    noResultForSearch: 'Ich konnte leider kein Ergebnis zu deiner Suche finden.',
    typeInAddressManually: 'Gib deine Adresse manuell ein',
  },
  en: {
    search: 'Search',
    suggestions: 'Suggestions',
    doYouTypedWrong: 'Did you perhaps mistype?',
    noResultForSearch: 'Unfortunately I could not find a result for your search.',
    typeInAddressManually: 'Enter your address manually',
  },
});
