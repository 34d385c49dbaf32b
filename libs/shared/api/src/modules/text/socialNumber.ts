import { texts } from '../pipeline/texts';

// German pension insurance number: area and birth date (8 digits), initial, serial (2 digits), check digit.

const WEIGHTS = [2, 1, 2, 5, 7, 1, 2, 1, 2, 1, 2, 1];
const SHAPE = /^(\d{8})([A-Z])(\d{2})(\d)$/;

function isSocialNumber(value: string): boolean {
  const match = SHAPE.exec(value.replace(/\s+/g, '').trim().toUpperCase());
  if (!match) return false;
  const [, areaAndBirth, initial, serial, check] = match;
  const letterPosition = String(initial.charCodeAt(0) - 'A'.charCodeAt(0) + 1).padStart(2, '0');
  const digits = [...(areaAndBirth + letterPosition + serial)].map(Number);
  const sum = digits.reduce((total, digit, index) => {
    const product = digit * WEIGHTS[index];
    return total + Math.floor(product / 10) + (product % 10);
  }, 0);
  return sum % 10 === Number(check);
}

export function socialNumber(value: string): string | undefined {
  return isSocialNumber(value) ? undefined : texts().invalidSocialSecurityNumber();
}
