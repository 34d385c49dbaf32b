// The rating prompt: asks whether the user likes the product and opens a place to rate it.
import { getTranslation, type DeviceType } from '@quorvanta/util';
import { isDesktopBuild } from '../desktop/buildTarget';
import { openExternalLink } from '../desktop/openExternalLink';
import { showAlert } from './alerts';
import links from './ratingLinks.json';

export interface WeightedLink {
  url: string;
  weight: number;
}

/** The first option whose running weight sum exceeds `random` (a number below the sum of the weights). */
export function pickWeighted(options: readonly WeightedLink[], random: number): WeightedLink {
  let sum = 0;
  for (const option of options) {
    sum += option.weight;
    if (random < sum) return option;
  }
  return options[options.length - 1];
}

export function ratingLink(device: Pick<DeviceType, 'os'> | undefined, random = Math.random): string {
  if (isDesktopBuild()) return device?.os === 'OS X' ? links.macAppStore : links.microsoftStore;
  const total = links.reviewSites.reduce((sum, site) => sum + site.weight, 0);
  return pickWeighted(links.reviewSites, random() * total).url;
}

export function requestStoreRating(device?: Pick<DeviceType, 'os'>): void {
  const t = getTranslation().requestStoreRatingModule;
  showAlert({
    headline: t.doYouLikeQuorvanta(),
    description: t.ratingDescription(),
    submitText: t.rateNow(),
    cancelText: t.later(),
    onSubmit: () => void openExternalLink(ratingLink(device), { noreferrer: true }),
  });
}
