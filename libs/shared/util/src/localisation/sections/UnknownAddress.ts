import { defineSection } from '../section';

export const UnknownAddress = defineSection({
  de: {
    typeInAddress: 'Adresse manuell eingeben',
    country: 'Land',
    street: 'Straße',
    streetAndNumber: 'Straße + Nummer',
    houseNumber: 'Hausnummer',
    addition: 'Zusatz',
    apartment: 'Apartment',
    zip: 'Postleitzahl',
    city: 'Stadt',
    state: 'Staat / Provinz / Region',
    submit: 'Übernehmen',
    remindHouseNumber: 'Bitte gib auch deine Hausnummer an.',
    addressSubmitError: 'Diese Adresse konnte nicht ermittelt werden. Bitte überprüfe nochmal deine Eingaben.',
    addressValidationError:
      'Bitte korrigiere die fehlerhaften Felder, damit die Adresse in die Steuererklärung übernommen werden kann.',
  },
  en: {
    typeInAddress: 'Enter the address manually',
    country: 'Country',
    street: 'Street',
    streetAndNumber: 'Street + number',
    houseNumber: 'House number',
    addition: 'Addition',
    apartment: 'Apartment',
    zip: 'Postcode',
    city: 'City',
    state: 'State / province / region',
    submit: 'Apply',
    remindHouseNumber: 'Please also enter your house number.',
    addressSubmitError: 'This address could not be found. Please check your entries again.',
    addressValidationError: 'Please correct the fields with errors so that the address can be used in the tax return.',
  },
});
