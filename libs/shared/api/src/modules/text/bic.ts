import { isValidBIC } from 'ibantools';
import { texts } from '../pipeline/texts';

/** 6 letters (places 5-6 an ISO 3166-1 country or "XK"), 2 letters or digits, optionally 3 more. */
export function bic(value: string): string | undefined {
  return isValidBIC(value) ? undefined : texts().noValidBIC();
}
