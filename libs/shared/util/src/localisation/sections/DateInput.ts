import { defineSection } from '../section';

export const DateInput = defineSection({
  de: {
    day: 'TT',
    month: 'MM',
    year: 'JJJJ',
    dayLabel: 'Tag',
    monthLabel: 'Monat',
    yearLabel: 'Jahr',
    date: 'Datum',
    from: 'Von',
    to: 'Bis',
    calendar: 'Kalender öffnen',
    closeCalendar: 'Kalender schließen',
  },
  en: {
    day: 'DD',
    month: 'MM',
    year: 'YYYY',
    dayLabel: 'Day',
    monthLabel: 'Month',
    yearLabel: 'Year',
    date: 'Date',
    from: 'From',
    to: 'To',
    calendar: 'Open the calendar',
    closeCalendar: 'Close the calendar',
  },
});
