import { createEventFunctions } from '@quorvanta/util';
import type { TaxCalculationSource } from '@quorvanta/api';

export interface CalculationEvents {
  /** A row of the calculation asks for the answer behind it; whoever can route there opens it. */
  'calculation.openAnswer': TaxCalculationSource & { yearId: string };
}

export const calculationEvents = createEventFunctions<CalculationEvents>();
