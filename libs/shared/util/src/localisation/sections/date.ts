import { defineSection } from '../section';

export const date = defineSection({
  de: {
    formatted: '{value|formattedDate}',
    daysAgo: '{0|diffInDays} Tag{{e}}',
  },
  en: {
    formatted: '{value|formattedDate}',
    daysAgo: '{0|diffInDays} day{{s}}',
  },
});
