import { defineSection } from '../section';

export const requestStoreRatingModule = defineSection({
  de: {
    doYouLikeQuorvanta: 'Gefällt dir Quorvanta?',
    ratingDescription: 'Tippe auf Jetzt bewerten, um eine Bewertung abzugeben.',
    rateNow: 'Jetzt bewerten',
    later: 'Später',
  },
  en: {
    doYouLikeQuorvanta: 'Do you like Quorvanta?',
    ratingDescription: 'Tap Rate now to leave a review.',
    rateNow: 'Rate now',
    later: 'Later',
  },
});
